// The session's files by the host's names, whatever code page 437 can spell: a page dropped
// from any folder is drawn and a file that cannot be used gets the message of its kind; a page
// is kept in any folder and opened again.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "documents/document_commands.h"
#include "documents/picture_stamp.h"
#include "documents_files.h"
#include "drawing/paint_tools.h"
#include "editor/frame.h"
#include "loop/main_loop.h"
#include "loop/startup.h"
#include "session/dropped_files.h"
#include "session/recovery_files.h"
#include "test_device.h"
#include "title_strip.h"

namespace pagedit {
namespace {
namespace fs = std::filesystem;

// Starts a whole editor for each test. The members stand in the order they are built: state's
// constructor takes screen and device, so both must come before it.
class SessionFiles : public ::testing::Test {
 protected:
  SessionFiles() : state(screen, device, PaintToolsInCycle) {
    StartupOptions options;
    options.SpriteFile = PAGEDIT_ASSETS_DIR "/wk2.bmp";
    EXPECT_TRUE(StartUp(state, options));
    device.Mouse().MoveTo(308, 308);
    RunLoopHead(state);
  }

  // The qualified call is needed because this member hides the free function of the same name.
  bool TitleShows(const std::string& message) { return pagedit::TitleShows(state, message); }

  ScratchDirectory directory;
  Surface screen;
  TestDevice device;
  EditorState state;
};

TEST_F(SessionFiles, DroppedFilesOpenByHostNamesAndMessagesShowWhatTheyCannotDraw) {
  // The page puts colour 14 at (250, 200), the pixel that PageDrawn is checked against.
  const Bytes page = ScreenFileBytes(0, {{14, 300, 200, 200}});
  const Bytes picture = SmallBitmap({{3, 5}});
  const Bytes not_a_picture(80, 'x'), damaged = {7, 0, 5};
  fs::create_directory(u8"Документы");
  fs::create_directory(u8"Őszi mappa");
  struct Case {
    std::string Name;       // the host's bytes
    const Bytes* Contents;  // nothing: no such file
    std::string Message;    // code page 437 bytes; empty: none
    bool PageDrawn, PictureArmed;
  };
  // Names are spelled as raw bytes, messages in code page 437. Two three-byte characters become
  // two question marks, a capital with no code page 437 form loses its accent (Ádám gives
  // Ad\xA0m), and á becomes \xA0. The literal is split before "dám" because d is a hex digit and
  // would run on into the \x81 escape.
  const Case cases[] = {
      {"\xD0\x94\xD0\xBE\xD0\xBA\xD1\x83\xD0\xBC\xD0\xB5\xD0\xBD\xD1\x82\xD1\x8B/oldal.vrn", &page,
       "", true, false},
      {"\xE6\x97\xA5\xE6\x9C\xAC.vrn", &page, "", true, false},  // 日本.vrn
      {"k\xE9p.rpg", &page, "", true, false},                    // a byte of another character set
      {"\xE6\x97\xA5\xE6\x9C\xAC.rpg", &damaged, "A(z) ??.rpg nev\x96 f\xA0jl s\x82r\x81lt!", false,
       false},
      {"\xE6\x97\xA5\xE6\x9C\xAC.txt", &page, "A(z) ??.txt nev\x96 f\xA0jl s\x82r\x81lt!", false,
       false},
      {"\xC5\x90szi mappa/\xC3\x81"
       "d\xC3\xA1m.bmp",
       nullptr, "A(z) Ad\xA0m.bmp nev\x96 f\xA0jl nem l\x82tezik!", false, false},
      {"\xC5\x90szi mappa/\xC3\x81"
       "d\xC3\xA1m.bmp",
       &not_a_picture, "Nem Windows bitk\x82p \xA0llom\xA0ny!", false, false},
      {"\xC5\x90szi mappa/k\xC3\xA9p.bmp", &picture, "", false, true},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.Name);
    // All cases share one state, so the page and the armed picture of the case before are cleared
    // first; a leftover pixel or mode would pass for this case's result.
    NewPage(state);
    state.Documents.PictureMode = PictureOff;
    state.Documents.PictureButtonCount = 0;
    const std::string path = (directory.Path() / test.Name).string();
    // Removing first makes a null Contents mean a missing file, even where two cases share a name.
    fs::remove(path);
    if (test.Contents) WriteFileBytes(path, *test.Contents);
    DropFile(state, path);
    EXPECT_TRUE(TitleShows(test.Message));
    EXPECT_EQ(screen.getpixel(250, 200) == 14, test.PageDrawn);
    EXPECT_EQ(state.Documents.PictureMode == PictureStamping, test.PictureArmed);
    // The full host path is kept for the stamp, not the spelling shown in messages.
    EXPECT_EQ(state.Documents.DroppedPicture, test.PictureArmed ? path : "");
    // A dropped page is drawn without giving the page a file name.
    EXPECT_EQ(state.Documents.FileName, "");
  }
  // Relies on the last case arming its picture: the stamp must open it through the folder's
  // non-ASCII name.
  EXPECT_TRUE(StampPicture(state));
  EXPECT_TRUE(TitleShows(""));
}

TEST_F(SessionFiles, APageIsKeptInAFolderCodePage437CannotSpell) {
  const std::string folder = (directory.Path() / u8"Документы").string();
  std::vector<std::uint8_t> rows(std::size_t{ScreenWidth} * ScreenHeight, 0);
  // Rows hold one byte per pixel, row after row, so (x, y) is at y * ScreenWidth + x.
  rows[200 * ScreenWidth + 250] = 14;
  const PageSettings settings{state.Text.TextCursor,
                              state.Text.ColumnLimit,
                              state.Text.LeftMargin,
                              state.Text.RightMargin,
                              ReadColours(screen),
                              state.Colours.BackgroundColour,
                              "oldal"};
  // The folder does not exist yet; the first Write makes it.
  RecoveryFile kept(folder);
  std::string error;
  ASSERT_TRUE(kept.Write(rows, settings, "oldal", "", error)) << error;
  EXPECT_EQ(fs::path(kept.Path()).parent_path(), fs::path(folder));
  // The rows were never drawn on screen, so the pixel and the name checked below can come only
  // from the kept files.
  NewPage(state);
  std::string bound_file;
  ASSERT_TRUE(LoadRecoveryFile(state, kept.Path(), bound_file, error)) << error;
  EXPECT_EQ(screen.getpixel(250, 200), 14);
  EXPECT_EQ(state.Documents.FileName, "oldal");
}

}  // namespace
}  // namespace pagedit
