// The page named on the command line, opened at the start in the current folder: drawn as LOAD
// VRN or L RPG draws it, unmodified and with no step to undo, NAME: holding its base name.
#include "session/opened_page.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "backends/script/script_file.h"
#include "documents_files.h"
#include "scripted_session.h"

namespace pagedit {
namespace {

// A message in the title strip is white text from its left end; the title itself starts
// further right.
bool MessageShown(const Surface& screen) {
  for (int y = 5; y <= 15; ++y)
    for (int x = 25; x < 120; ++x)
      if (screen.getpixel(x, y) == WHITE) return true;
  return false;
}

TEST(OpenedPage, OpensEachKindOfNameAsItsLoadWould) {
  // A band of yellow on background 0, as in the load tests.
  const Bytes band = ScreenFileBytes(0, {{14, 300, 200, 200}});
  const Bytes cut = {3, 0, 5, 0, 1};
  enum class Made { File, Nothing, Folder };
  // Another file beside the page: a page under the name NAME: takes, or a pointer picture of
  // the user's own, which leaves what the cleared corner does not hold on the start-up page.
  struct Beside {
    const char* Name;
    Bytes Holds;
  };
  const Beside page_of_name = {"kep.vrn", band};
  const Beside named_in_lower_case = {"new.vrn", band};
  const Beside named_in_upper_case = {"OLD.VRN", band};
  const Beside pointer_picture = {"wk2.bmp", SmallBitmap(std::vector(60, std::vector(60, 3)))};
  const struct {
    const char* Name;
    Made Kind;
    const Bytes* Holds;
    const char* FileName;
    bool Drawn, Told;  // Told: a message in the title strip
    const Beside* Also = nullptr;
  } cases[] = {
      {"letter.vrn", Made::File, &band, "letter", true, false},
      {"old.rpg", Made::File, &band, "old", true, false},
      {"LETTER.VRN", Made::File, &band, "LETTER", true, false},
      {"-dash.vrn", Made::File, &band, "-dash", true, false},
      {"new.vrn", Made::Nothing, nullptr, "new", false, false},
      {"cut.vrn", Made::File, &cut, "cut", false, true},
      {"notes.txt", Made::File, &band, "notes", false, true},
      {"folder.vrn", Made::Folder, nullptr, "folder", false, true},
      // Names NAME: cannot hold: too long for it, and bytes that are no UTF-8 (Latin-1's ÿ, a
      // control byte). NAME: holds the nearest it can and the title strip says so once.
      {"a-name-of-twenty-one-.vrn", Made::File, &band, "a-name-of-twenty-one", true, true},
      {"\xff\x01.vrn", Made::File, &band, "\x98_", true, true},
      {"f\xc5\x91oldal.vrn", Made::File, &band, "f\x93oldal", true, true},
      // What the opening drew is the page as it stands, whatever the other file holds.
      {"kep.bmp", Made::File, &band, "kep", false, true, &page_of_name},
      // A name in another case of its letters is the same file, as on DOS; NAME: takes the
      // file's own.
      {"new.VRN", Made::Nothing, nullptr, "new", true, false, &named_in_lower_case},
      {"old.vrn", Made::Nothing, nullptr, "OLD", true, false, &named_in_upper_case},
      {"letter.vrn", Made::File, &band, "letter", true, false, &pointer_picture},
  };
  for (const auto& page : cases) {
    SCOPED_TRACE(std::string(page.Name) +
                 (page.Also ? std::string(" beside ") + page.Also->Name : ""));
    ScratchDirectory folder;
    if (page.Kind == Made::File) WriteFileBytes(page.Name, *page.Holds);
    if (page.Kind == Made::Folder) std::filesystem::create_directory(page.Name);
    if (page.Also) WriteFileBytes(page.Also->Name, page.Also->Holds);
    std::string error;
    // Undo finds nothing to undo: the page opened is where the history starts.
    auto script = ParseScript("passes 1\nundo\npasses 2\n", "open", error);
    ASSERT_TRUE(script) << error;
    SessionOptions options;
    options.OpenPage = page.Name;
    ScriptedSession editor(std::move(*script), options);
    if (page.Also == &pointer_picture) editor.sprite_file = pointer_picture.Name;
    testing::internal::CaptureStderr();
    ASSERT_EQ(editor.Run(), 0);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(editor.state.Documents.FileName, page.FileName);
    EXPECT_EQ(said, "");
    EXPECT_EQ(editor.screen.getpixel(250, 200), page.Drawn ? 14 : 0);
    EXPECT_EQ(MessageShown(editor.screen), page.Told);
    EXPECT_FALSE(editor.session.Modified());
    // Nothing is written by opening, not even for a page that is not there yet.
    EXPECT_EQ(std::filesystem::exists(page.Name), page.Kind != Made::Nothing);
  }
}

}  // namespace
}  // namespace pagedit
