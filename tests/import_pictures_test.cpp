// The converter the other way: pictures of the host's decoder (SDL2_image here) laid on new
// pages and saved, read back with the screen file loader; the command line that asks for it.
#include "app/import_pictures.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "backends/pictures/sdl_picture_decoder.h"
#include "documents_files.h"
#include "formats/png_writer.h"
#include "formats/screen_file.h"
#include "picture_files.h"

namespace pagedit {
namespace {

// The canvas's top-left corner, where a picture's first pixel lands.
constexpr int CanvasX = 12, CanvasY = 34;

// A GIF of two pixels, blue and then red, red being its transparent colour: the colour key
// that the decoder turns into alpha.
const Bytes KeyedGif = {'G', 'I', 'F', '8', '9',  'a',  2, 0, 1, 0,    0x80, 0, 0,    255, 0,
                        0,   0,   0,   255, 0x21, 0xF9, 4, 1, 0, 0,    0,    0, 0x2C, 0,   0,
                        0,   0,   2,   0,   1,    0,    0, 2, 2, 0x0C, 0x0A, 0, 0x3B};

// An RGBA picture of one row (or of that many rows) written by SDL2_image, as PNG or JPEG.
void SavePicture(const std::string& name, std::vector<std::uint8_t> rgba, bool jpeg,
                 int height = 1) {
  const int width = static_cast<int>(rgba.size() / 4) / height;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), width, height, 32,
                                                            4 * width, SDL_PIXELFORMAT_RGBA32);
  ASSERT_NE(surface, nullptr);
  ASSERT_EQ(jpeg ? IMG_SaveJPG(surface, name.c_str(), 100) : IMG_SavePNG(surface, name.c_str()), 0);
  SDL_FreeSurface(surface);
}

Surface LoadedPage(const std::string& name) {
  Surface page;
  EXPECT_TRUE(LoadScreen(page, name)) << name;
  return page;
}

class ImportPicturesTest : public ::testing::Test {
 protected:
  ScratchDirectory directory;
  SdlPictureDecoder decoder;
};

// The decoder decodes only the kind it is asked for, the one the header showed: a picture of
// another kind inside is refused, never decoded as what the bytes may look like.
TEST_F(ImportPicturesTest, TheDecoderDecodesOnlyTheKindItIsAskedFor) {
  SavePicture("colours.png", {255, 255, 255, 255}, false);
  SavePicture("grey.jpg", {255, 255, 255, 255}, true);
  WriteFileBytes("keyed.gif", KeyedGif);
  const struct {
    const char* File;
    PictureKind Kind;
  } pictures[] = {{"colours.png", PictureKind::Png},
                  {"grey.jpg", PictureKind::Jpeg},
                  {"keyed.gif", PictureKind::Gif}};
  for (const auto& picture : pictures)
    for (const PictureKind asked :
         {PictureKind::Png, PictureKind::Jpeg, PictureKind::Gif, PictureKind::Bmp}) {
      SCOPED_TRACE(std::string(picture.File) + " asked as kind " +
                   std::to_string(static_cast<int>(asked)));
      EXPECT_EQ(decoder.Decode(picture.File, asked) != nullptr, asked == picture.Kind);
    }
}

TEST_F(ImportPicturesTest, EachPictureIsANewPageWithItsCornerAtTheCanvasCorner) {
  // White, yellow, transparent, light red: the standard colours 15, 14, the page, 12.
  SavePicture("colours.png", {255, 255, 255, 255, 255, 255, 85, 255, 0, 0, 0, 0, 255, 85, 85, 255},
              false);
  SavePicture("grey.jpg", {255, 255, 255, 255}, true);
  WriteFileBytes("keyed.gif", KeyedGif);
  EXPECT_EQ(ImportPictures(
                {.Pictures = {"colours.png", "grey.jpg", "keyed.gif"}, .OutputDirectory = "pages"},
                decoder),
            0);
  const Surface colours = LoadedPage("pages/colours.vrn");
  EXPECT_EQ(colours.getpixel(CanvasX, CanvasY), WHITE);
  EXPECT_EQ(colours.getpixel(CanvasX + 1, CanvasY), YELLOW);
  EXPECT_EQ(colours.getpixel(CanvasX + 2, CanvasY), BLACK);
  EXPECT_EQ(colours.getpixel(CanvasX + 3, CanvasY), LIGHTRED);
  EXPECT_EQ(colours.getpixel(CanvasX - 1, CanvasY), BLACK);
  EXPECT_EQ(colours.getpixel(CanvasX, CanvasY - 1), BLACK);
  EXPECT_EQ(colours.getbkcolor(), 0);
  EXPECT_EQ(LoadedPage("pages/grey.vrn").getpixel(CanvasX, CanvasY), WHITE);
  const Surface keyed = LoadedPage("pages/keyed.vrn");
  EXPECT_NE(keyed.getpixel(CanvasX, CanvasY), BLACK);
  EXPECT_EQ(keyed.getpixel(CanvasX + 1, CanvasY), BLACK);
}

// The page is saved with the background number, and mapped onto what the numbers then show: a
// colour 0 that shows cyan takes the cyan pixels.
TEST_F(ImportPicturesTest, TheBackgroundNumberAndAPalettePictureGiveThePagesColours) {
  SavePicture("cyan.png", {0, 170, 170, 255, 255, 255, 255, 255}, false);
  EXPECT_EQ(ImportPictures({.Pictures = {"cyan.png"}, .Background = CYAN}, decoder), 0);
  const Surface page = LoadedPage("cyan.vrn");
  EXPECT_EQ(page.getbkcolor(), CYAN);
  EXPECT_EQ(page.getpixel(CanvasX, CanvasY), 0);
  EXPECT_EQ(page.getpixel(CanvasX + 1, CanvasY), WHITE);
  // A palette whose colour 5 is the picture's white.
  std::vector<std::vector<int>> rows = {{5}};
  Bytes palette_picture = SmallBitmap(rows);
  for (int entry = 0; entry < 16; ++entry)
    for (int channel = 0; channel < 3; ++channel)
      palette_picture[54 + 4 * entry + channel] = entry == 5 ? 255 : 0;
  WriteFileBytes("white.bmp", palette_picture);
  EXPECT_EQ(ImportPictures({.Pictures = {"cyan.png"}, .PaletteFile = "white.bmp", .Force = true},
                           decoder),
            0);
  EXPECT_EQ(LoadedPage("cyan.vrn").getpixel(CanvasX + 1, CanvasY), 5);
}

TEST_F(ImportPicturesTest, PicturesThatFailAreReportedAndTheOthersImported) {
  SavePicture("good.png", {255, 255, 255, 255}, false);
  WriteFileBytes("notes.png", Bytes(50, 'x'));
  WriteFileBytes("huge.png", {0x89, 'P', 'N',  'G',  '\r', '\n', 0x1A, '\n', 0,    0,
                              0,    13,  'I',  'H',  'D',  'R',  0,    0,    0x13, 0x88,
                              0,    0,   0x13, 0x88, 8,    6,    0,    0,    0});  // 5000 x 5000
  testing::internal::CaptureStderr();
  EXPECT_EQ(
      ImportPictures({.Pictures = {"missing.png", "notes.png", "huge.png", "good.png"}}, decoder),
      1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "pagedit: missing.png: No such file or directory\n"
            "pagedit: notes.png: damaged: not a PNG, JPEG, GIF or BMP picture that can be read\n"
            "pagedit: huge.png: too large: more than 16777216 pixels or 16384 on a side\n");
  EXPECT_TRUE(std::filesystem::exists("good.vrn"));
  EXPECT_FALSE(std::filesystem::exists("huge.vrn"));
  testing::internal::CaptureStderr();
  EXPECT_EQ(ImportPictures({.Pictures = {"good.png"}, .PaletteFile = "good.png"}, decoder), 1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "pagedit: good.png: not a 16-colour picture that can be drawn\n");
}

// A page takes the first of a.vrn, a-2.vrn, ... that nothing has in any case of its letters,
// or with --force the first that is no folder and was not written by this run; what it does
// not take stays as it was, and the names written are printed, one line each.
TEST_F(ImportPicturesTest, APageNeverReplacesAFileTheRunDidNotWriteUnlessForced) {
  SavePicture("a.png", {255, 255, 255, 255}, false);
  const Bytes user_file = {7, 7, 7};
  struct Case {
    std::string Label;
    std::vector<std::string> There;  // a name ending in '/' is a folder
    bool Force;
    std::size_t Pictures;  // a.png, that many times
    std::vector<std::string> Written;
  } const cases[] = {
      {"nothing there", {}, false, 1, {"a.vrn"}},
      {"a page there", {"a.vrn"}, false, 1, {"a-2.vrn"}},
      {"two pictures of one name", {}, false, 2, {"a.vrn", "a-2.vrn"}},
      {"a twin in capitals", {"A.VRN", "a-2.vrn"}, false, 1, {"a-3.vrn"}},
      {"a folder of the name", {"a.vrn/"}, false, 1, {"a-2.vrn"}},
      {"--force", {"a.vrn", "a-2.vrn"}, true, 1, {"a.vrn"}},
      {"--force and the twin", {"A.VRN"}, true, 1, {"A.VRN"}},
      {"--force and what this run wrote", {"a.vrn"}, true, 2, {"a.vrn", "a-2.vrn"}},
      {"--force and a folder", {"a.vrn/"}, true, 1, {"a-2.vrn"}},
  };
  for (const Case& test : cases) {
    const std::filesystem::path folder = test.Label;
    MakeFolderHolding(folder, test.There, user_file);
    testing::internal::CaptureStdout();
    EXPECT_EQ(ImportPictures({.Pictures = std::vector<std::string>(test.Pictures, "a.png"),
                              .OutputDirectory = test.Label,
                              .Force = test.Force},
                             decoder),
              0)
        << test.Label;
    std::string printed;
    for (const std::string& name : test.Written) {
      printed += (folder / name).string() + "\n";
      EXPECT_EQ(LoadedPage((folder / name).string()).getpixel(CanvasX, CanvasY), WHITE)
          << test.Label << ": " << name;
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), printed) << test.Label;
    ExpectFolderAfterWriting(folder, test.There, test.Written, user_file);
  }
}

// A photo stored sideways stands upright on the page, as the orientation its Exif data names
// says, in a JPEG's APP1 segment or a PNG's eXIf chunk. Stored, it is 3 x 2 squares of 8
// pixels, of greys that JPEG keeps exactly:
//   W L D       white, light grey, dark grey
//   K W L       black, white, light grey
TEST_F(ImportPicturesTest, APhotoStandsAsItsExifOrientationSays) {
  const std::string stored[] = {"WLD", "KWL"};
  const std::map<char, std::uint8_t> grey = {{'W', 255}, {'L', 170}, {'D', 85}, {'K', 0}};
  const std::map<char, int> colour = {
      {'W', WHITE}, {'L', LIGHTGRAY}, {'D', DARKGRAY}, {'K', BLACK}};
  std::vector<std::uint8_t> rgba;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 24; ++x) {
      const std::uint8_t value = grey.at(stored[y / 8][x / 8]);
      rgba.insert(rgba.end(), {value, value, value, 255});
    }
  SavePicture("stored.jpg", rgba, true, 16);
  SavePicture("stored.png", rgba, false, 16);
  const Bytes jpeg = ReadFileBytes("stored.jpg"), png = ReadFileBytes("stored.png");
  using Squares = std::vector<std::string>;
  const Squares upright[] = {{"WLD", "KWL"},     {"DLW", "LWK"},     {"LWK", "DLW"},
                             {"KWL", "WLD"},     {"WK", "LW", "DL"}, {"KW", "WL", "LD"},
                             {"LD", "WL", "KW"}, {"DL", "LW", "WK"}};
  for (std::uint16_t orientation = 1; orientation <= 8; ++orientation) {
    const Bytes tiff = Tiff(orientation % 2 == 0, {OrientationEntry(orientation)});
    const std::string name = "turned" + std::to_string(orientation);
    WriteFileBytes(name + ".jpg", WithSegment(jpeg, ExifSegment(tiff)));
    WriteFileBytes(name + ".png", WithChunks(png, PngChunk("eXIf", tiff)));
    for (const std::string kind : {".jpg", ".png"}) {
      ASSERT_EQ(ImportPictures({.Pictures = {name + kind}, .OutputDirectory = kind}, decoder), 0);
      const Surface page = LoadedPage(kind + "/" + name + ".vrn");
      const Squares& squares = upright[orientation - 1];
      for (std::size_t row = 0; row < squares.size(); ++row)
        for (std::size_t column = 0; column < squares[row].size(); ++column)
          EXPECT_EQ(page.getpixel(CanvasX + 8 * int(column) + 4, CanvasY + 8 * int(row) + 4),
                    colour.at(squares[row][column]))
              << name << kind << ": " << row << "," << column;
      // Nothing beyond the upright picture's own width.
      EXPECT_EQ(page.getpixel(CanvasX + 8 * int(squares[0].size()) + 4, CanvasY + 4), BLACK);
    }
  }
}

TEST(ImportCommandLine, PicturesAndOptions) {
  std::string error;
  const char* words[] = {"pagedit", "--import",  "a.png", "--out",        "pages", "b.jpg",
                         "--force", "--palette", "p.bmp", "--background", "15"};
  const auto line = ParseCommandLine(11, words, error);
  ASSERT_TRUE(line) << error;
  EXPECT_EQ(line->Mode, ProgramMode::Import);
  EXPECT_EQ(line->Import.Pictures, (std::vector<std::string>{"a.png", "b.jpg"}));
  EXPECT_EQ(line->Import.OutputDirectory, "pages");
  EXPECT_EQ(line->Import.PaletteFile, "p.bmp");
  EXPECT_EQ(line->Import.Background, 15);
  EXPECT_TRUE(line->Import.Force);
  struct Case {
    std::vector<const char*> Words;
    std::string Error;
  } refused[] = {
      {{"pagedit", "--import"}, "--import takes at least one picture"},
      {{"pagedit", "--import", "a.png", "--background", "16"},
       "--background takes a colour number from 0 to 15"},
      {{"pagedit", "--import", "a.png", "--background", "-1"},
       "--background takes a colour number from 0 to 15"},
      {{"pagedit", "--import", "a.png", "--background", "7x"},
       "--background takes a colour number from 0 to 15"},
      {{"pagedit", "--import", "a.png", "--out"}, "--out takes a value"},
      {{"pagedit", "--import", "a.png", "--frame"}, "unknown option --frame"},
  };
  for (const Case& test : refused) {
    EXPECT_FALSE(ParseCommandLine(static_cast<int>(test.Words.size()), test.Words.data(), error));
    EXPECT_EQ(error, test.Error);
  }
}

}  // namespace
}  // namespace pagedit
