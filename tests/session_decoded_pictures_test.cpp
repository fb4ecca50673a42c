// Pictures for the host's decoder dropped on the window and stamped: which of them arm picture
// mode and which get a message, from their headers alone; the stamp in the screen's own colours,
// which stay, with the transparent pixels leaving the page; and without a decoder, as before.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "documents/document_commands.h"
#include "documents/picture_stamp.h"
#include "documents_files.h"
#include "drawing/paint_tools.h"
#include "editor/frame.h"
#include "editor/messages.h"
#include "editor/pointer.h"
#include "formats/decoded_picture.h"
#include "loop/main_loop.h"
#include "loop/startup.h"
#include "picture_files.h"
#include "session/dropped_files.h"
#include "test_device.h"
#include "title_strip.h"

namespace pagedit {
namespace {
namespace fs = std::filesystem;

// Every picture decodes to the same 3 x 1 row: colour 12 and colour 14 as the screen shows
// them, and a transparent pixel; "damaged.png" does not decode.
class RowDecoder final : public PictureDecoder {
 public:
  explicit RowDecoder(const Surface& screen)
      : red_(screen.ShownColour(12)), yellow_(screen.ShownColour(14)) {}
  std::unique_ptr<StoredPicture> Decode(const std::string& host_name,
                                        PictureKind /*kind*/) override {
    if (fs::path(host_name).filename() == "damaged.png") return nullptr;
    return std::make_unique<MemoryPicture>(
        3, 1,
        std::vector<std::uint8_t>{red_.Red, red_.Green, red_.Blue, 255, yellow_.Red, yellow_.Green,
                                  yellow_.Blue, 255, 0, 0, 0, 0});
  }

 private:
  DisplayColour red_, yellow_;
};

class DecodedPictures : public ::testing::Test {
 protected:
  DecodedPictures() : state(screen, device, PaintToolsInCycle), decoder(screen) {
    StartupOptions options;
    options.SpriteFile = PAGEDIT_ASSETS_DIR "/wk2.bmp";
    EXPECT_TRUE(StartUp(state, options));
    device.Mouse().MoveTo(308, 308);
    RunLoopHead(state);
    PollPointer(state);
    state.Documents.Decoder = &decoder;
  }

  bool TitleShows(const std::string& message) { return pagedit::TitleShows(state, message); }

  void Drop(const std::string& name, const Bytes* contents) {
    NewPage(state);
    state.Documents.PictureMode = PictureOff;
    state.Documents.PictureButtonCount = 0;
    state.Documents.DroppedPicture.clear();
    fs::remove(name);
    if (contents) WriteFileBytes(name, *contents);
    DropFile(state, name);
  }

  ScratchDirectory directory;
  Surface screen;
  TestDevice device;
  EditorState state;
  RowDecoder decoder;
};

TEST_F(DecodedPictures, DroppedPicturesAreCheckedByTheirHeaders) {
  const Bytes small_png = PngHeader(3, 1), huge_png = PngHeader(5000, 4000),
              long_png = PngHeader(16384, 2), too_long_png = PngHeader(2, 16385),
              jpeg = JpegHeader(0xC0, 3, 1), gif = GifHeader(3, 1),
              deep_bmp = BmpHeader(3, 1, 24, 0), text(60, 'x');
  struct Case {
    std::string Name;
    const Bytes* Contents;  // nothing: no such file
    std::string Message;    // code page 437 bytes; empty: none
  } cases[] = {
      {"photo.png", &small_png, ""},
      {"PHOTO.JPG", &jpeg, ""},
      {"photo.jpeg", &jpeg, ""},
      {"anim.gif", &gif, ""},
      {"true colour.bmp", &deep_bmp, ""},
      {"named wrongly.png", &jpeg, ""},  // the decoder goes by the bytes
      {"big.png", &huge_png, std::string(TooLargePictureMessage())},
      {"long.png", &long_png, ""},
      {"too long.png", &too_long_png, std::string(TooLargePictureMessage())},
      {"notes.png", &text, "A(z) notes.png nev\x96 f\xA0jl s\x82r\x81lt!"},
      {"gone.gif", nullptr, "A(z) gone.gif nev\x96 f\xA0jl nem l\x82tezik!"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.Name);
    Drop(test.Name, test.Contents);
    EXPECT_TRUE(TitleShows(test.Message));
    EXPECT_EQ(state.Documents.PictureMode == PictureStamping, test.Message.empty());
    EXPECT_EQ(state.Documents.DroppedPicture, test.Message.empty() ? test.Name : "");
  }
}

TEST_F(DecodedPictures, AStampKeepsTheScreensColoursAndItsTransparentPixels) {
  const Bytes png = PngHeader(3, 1);
  Drop("photo.png", &png);
  ASSERT_EQ(state.Documents.PictureMode, PictureStamping);
  // The picture's top-left pixel goes one row below the Pointer's corner.
  const int x = state.Pointer.PointerX, y = state.Pointer.PointerY + 1;
  // The Pointer stands there: the page is read and written with it taken off.
  ErasePointer(state);
  screen.putpixel(x + 2, y, LIGHTBLUE);
  DrawPointer(state);
  const std::array<DisplayColour, 16> colours = screen.ShownColours();
  const int background = screen.getbkcolor();
  EXPECT_TRUE(StampPicture(state));
  ErasePointer(state);
  EXPECT_EQ(screen.getpixel(x, y), 12);
  EXPECT_EQ(screen.getpixel(x + 1, y), 14);
  EXPECT_EQ(screen.getpixel(x + 2, y), LIGHTBLUE);
  EXPECT_EQ(screen.getbkcolor(), background);
  EXPECT_EQ(std::memcmp(screen.ShownColours().data(), colours.data(), sizeof colours), 0);
  EXPECT_EQ(state.Documents.PictureMode, PictureOff);
  EXPECT_TRUE(TitleShows(""));
}

// A picture whose header passes but which does not decode is damaged; the stamp is spent, as
// with a picture the 16-colour reader refuses.
TEST_F(DecodedPictures, APictureThatDoesNotDecodeIsNamedDamaged) {
  const Bytes png = PngHeader(3, 1);
  Drop("damaged.png", &png);
  ASSERT_EQ(state.Documents.PictureMode, PictureStamping);
  EXPECT_TRUE(StampPicture(state));
  ErasePointer(state);
  EXPECT_EQ(screen.getpixel(state.Pointer.PointerX, state.Pointer.PointerY + 1), 0);
  EXPECT_EQ(state.Documents.PictureMode, PictureOff);
  EXPECT_TRUE(TitleShows("A(z) damaged.png nev\x96 f\xA0jl s\x82r\x81lt!"));
}

// Without a decoder a PNG is no file the editor takes, and a BMP of other depths gets the
// 16-colour reader's message, as the BMP button's NAME.bmp always does.
TEST_F(DecodedPictures, WithoutADecoderOnlyTheSixteenColourReadersPicturesArm) {
  state.Documents.Decoder = nullptr;
  const Bytes png = PngHeader(3, 1), deep_bmp = BmpHeader(3, 1, 24, 0);
  Drop("photo.png", &png);
  EXPECT_TRUE(TitleShows("A(z) photo.png nev\x96 f\xA0jl s\x82r\x81lt!"));
  EXPECT_EQ(state.Documents.PictureMode, PictureOff);
  Drop("deep.bmp", &deep_bmp);
  EXPECT_TRUE(TitleShows(
      "24 bites sz\xA1neket tartalmaz\xA2 bitk\x82p megjelen\xA1t\x82s\x82re nem alkalmas!"));
  EXPECT_EQ(state.Documents.PictureMode, PictureOff);
}

}  // namespace
}  // namespace pagedit
