// The converter: screen files to indexed PNG pictures, read back with libpng.
#include "app/render_pages.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "documents_files.h"

namespace pagedit {
namespace {

// A row holds one byte per pixel, its index into Palette.
struct Picture {
  std::vector<std::vector<std::uint8_t>> Rows;
  std::vector<png_color> Palette;
};

// Gives an empty Picture when the file cannot be opened or libpng reports an error, so callers
// check the number of rows or use at() before they rely on an index.
Picture ReadPicture(const std::filesystem::path& path) {
  Picture picture;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
  if (!file) return picture;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports an error by a long jump back to this point, so it has to be set before the
  // first read.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return Picture{};
  }
  png_init_io(png, file.get());
  png_read_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  EXPECT_EQ(png_get_color_type(png, info), PNG_COLOR_TYPE_PALETTE);
  // The rows and the palette read below belong to info, so both are copied before the structures
  // are destroyed. The copy takes one byte per pixel, which fits eight-bit indices, as the
  // identity transform unpacks nothing.
  png_bytepp rows = png_get_rows(png, info);
  for (png_uint_32 y = 0; y < png_get_image_height(png, info); ++y)
    picture.Rows.emplace_back(rows[y], rows[y] + png_get_image_width(png, info));
  png_colorp palette = nullptr;
  int count = 0;
  png_get_PLTE(png, info, &palette, &count);
  picture.Palette.assign(palette, palette + count);
  png_destroy_read_struct(&png, &info, nullptr);
  return picture;
}

// Colours 1 to 15, each a run on a row of its own, under background 3.
Bytes EveryColourPage() {
  std::vector<RunRecord> records;
  // Colour 5, for example, gets the record {5, 200, 105, 100}, which the tests look for at row
  // 105, column 150. Colour 3 is the background and gets no run, so row 103 stays empty.
  for (int colour = 0; colour < 16; ++colour)
    if (colour != 3) records.push_back({colour, 200, 100 + colour, 100});
  return ScreenFileBytes(3, records);
}

class RenderPagesTest : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture for each test, so no two tests share this object.
  ScratchDirectory directory;
};

TEST_F(RenderPagesTest, EveryColourInItsNumberAndTheStandardColours) {
  WriteFileBytes("colours.vrn", EveryColourPage());
  EXPECT_EQ(RenderPages({.Pages = {"colours.vrn"}}), 0);
  const Picture picture = ReadPicture("colours.png");
  // Both counts are asserted because an empty picture would make the plain indexing below run out
  // of range.
  ASSERT_EQ(picture.Rows.size(), 480u);
  ASSERT_EQ(picture.Palette.size(), 16u);
  for (int colour = 0; colour < 16; ++colour)
    if (colour != 3) {
      EXPECT_EQ(picture.Rows[100 + colour][150], colour);
    }
  // A pixel without a run keeps the value 0, not 3: the background shows only through palette
  // entry 0.
  EXPECT_EQ(picture.Rows[0][0], 0);
  // Value 0 shows the stored background, colour 3 (cyan); 14 is yellow.
  EXPECT_EQ(picture.Palette[0].green, 170);
  EXPECT_EQ(picture.Palette[0].blue, 170);
  EXPECT_EQ(picture.Palette[14].red, 255);
  EXPECT_EQ(picture.Palette[14].blue, 85);
}

TEST_F(RenderPagesTest, ADamagedPageIsReportedAndTheOthersConverted) {
  WriteFileBytes("good.vrn", EveryColourPage());
  WriteFileBytes("cut.vrn", Bytes{3, 0, 5, 0, 1});
  WriteFileBytes("old.rpg", ScreenFileBytes(0, {{9, 639, 479, 0}}));
  ::testing::internal::CaptureStderr();
  // One failed page makes the result 1 but does not stop the run: old.rpg stands after two failing
  // pages and is still converted. The last name holds escape and bell bytes, which must be
  // reported as the visible text \e and \x07.
  EXPECT_EQ(RenderPages({.Pages = {"good.vrn", "cut.vrn", "missing.vrn", "old.rpg",
                                   "\x1b]0;x\x07\x1b[2J.vrn"}}),
            1);
  const std::string errors = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(errors.find("pagedit: cut.vrn: damaged"), std::string::npos) << errors;
  EXPECT_NE(errors.find("pagedit: missing.vrn: No such file or directory"), std::string::npos)
      << errors;
  // A name given from outside never reaches the terminal as its commands.
  EXPECT_NE(errors.find("pagedit: \\e]0;x\\x07\\e[2J.vrn: "), std::string::npos) << errors;
  EXPECT_EQ(errors.find('\x1b'), std::string::npos);
  EXPECT_EQ(errors.find("good.vrn"), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists("good.png"));
  EXPECT_FALSE(std::filesystem::exists("cut.png"));
  EXPECT_EQ(ReadPicture("old.png").Rows.at(479).at(320), 9);
}

// The test makes neither out nor out/pages itself, so the call has to create both levels.
TEST_F(RenderPagesTest, IntoADirectoryWithThePicturesColoursAndTheFrame) {
  WriteFileBytes("page.vrn", EveryColourPage());
  WriteFileBytes("colours.bmp", SmallBitmap({{1, 2}, {3, 4}}));
  EXPECT_EQ(RenderPages({.Pages = {"page.vrn"},
                         .OutputDirectory = "out/pages",
                         .PaletteFile = "colours.bmp",
                         .WithFrame = true}),
            0);
  const Picture picture = ReadPicture("out/pages/page.png");
  ASSERT_EQ(picture.Palette.size(), 16u);
  // The picture's entry 5 is (red 80, green 40, blue 20), kept to six bits and widened again.
  EXPECT_EQ(picture.Palette[5].red, (80 / 4 * 255 + 31) / 63);
  // Adding 31, half of 63 rounded down, rounds the division to the nearest value: red 80 becomes
  // 20 in six bits and 81 when widened, blue 20 becomes 5 and then 20 again.
  EXPECT_EQ(picture.Palette[5].blue, (20 / 4 * 255 + 31) / 63);
  // The page has no run in column 0, so without the frame this pixel would be 0.
  EXPECT_EQ(picture.Rows.at(20).at(0), 10);  // the outer frame
  EXPECT_FALSE(std::filesystem::exists("page.png"));
  ::testing::internal::CaptureStderr();
  // The same page was converted just above, so the failure comes from its use as the palette file,
  // which is no bitmap.
  EXPECT_EQ(RenderPages({.Pages = {"page.vrn"}, .PaletteFile = "page.vrn"}), 1);
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("page.vrn"), std::string::npos);
}

// The thumbnailer's call: the picture goes where it is asked, in RGB, at the size asked.
TEST_F(RenderPagesTest, AThumbnailOfTheSizeAskedWhereItIsAsked) {
  WriteFileBytes("page.vrn", ScreenFileBytes(0, {{15, 639, 240, 0}}));
  // The longest side becomes 128, a fifth of 640, and 480 shrinks with it to 96. The name has no
  // extension and is used as given.
  EXPECT_EQ(RenderPages({.Pages = {"page.vrn"}, .PictureFile = "thumbnail", .Size = 128}), 0);
  EXPECT_FALSE(std::filesystem::exists("page.png"));
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen("thumbnail", "rb"), std::fclose);
  ASSERT_TRUE(file);
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // An error in libpng returns here with a value other than zero and fails the test. Only the
  // header is read, as it holds the size and colour type; ReadPicture would not do, since it
  // expects a palette.
  ASSERT_FALSE(setjmp(png_jmpbuf(png)));
  png_init_io(png, file.get());
  png_read_info(png, info);
  EXPECT_EQ(png_get_image_width(png, info), 128u);
  EXPECT_EQ(png_get_image_height(png, info), 96u);
  EXPECT_EQ(png_get_color_type(png, info), PNG_COLOR_TYPE_RGB);
  png_destroy_read_struct(&png, &info, nullptr);
}

// A picture never replaces a file that the run did not write, in any case of its letters,
// unless forced, nor ever one that it wrote: that page fails with one line, the others are
// converted, and what was there stays as it was.
TEST_F(RenderPagesTest, APictureNeverReplacesAFileTheRunDidNotWriteUnlessForced) {
  WriteFileBytes("a.vrn", EveryColourPage());
  WriteFileBytes("a.rpg", EveryColourPage());
  WriteFileBytes("b.vrn", EveryColourPage());
  const Bytes user_file = {7, 7, 7};
  const std::string exists = "exists (--force replaces it)", again = "written already by this run";
  struct Case {
    std::string Label;
    std::vector<std::string> There;  // in the case's folder; a name ending in '/' is a folder
    std::vector<std::string> Pages;
    bool Force;
    std::string To;  // --to, in the case's folder; empty: --out the case's folder
    std::vector<std::string> Written;
    std::string Refused;  // the one line for the page that fails, its picture's name first
  } const cases[] = {
      {"nothing there", {}, {"a.vrn"}, false, "", {"a.png"}, ""},
      {"a file there", {"a.png"}, {"a.vrn", "b.vrn"}, false, "", {"b.png"}, "a.png: " + exists},
      {"a twin in capitals", {"A.PNG"}, {"a.vrn"}, false, "", {}, "A.PNG: " + exists},
      {"--force", {"a.png"}, {"a.vrn"}, true, "", {"a.png"}, ""},
      {"--force and the twin", {"A.PNG"}, {"a.vrn"}, true, "", {"A.PNG"}, ""},
      {"--to a file", {"t"}, {"a.vrn"}, false, "t", {}, "t: " + exists},
      {"--force --to a file", {"t"}, {"a.vrn"}, true, "t", {"t"}, ""},
      {"two of one name", {}, {"a.vrn", "a.rpg"}, true, "", {"a.png"}, "a.png: " + again},
      {"a folder of the name", {"a.png/"}, {"a.vrn"}, true, "", {}, "a.png: not a plain file"},
  };
  for (const Case& test : cases) {
    const std::filesystem::path folder = test.Label;
    MakeFolderHolding(folder, test.There, user_file);
    ::testing::internal::CaptureStderr();
    const bool to = !test.To.empty();
    EXPECT_EQ(RenderPages({.Pages = test.Pages,
                           .OutputDirectory = to ? "" : test.Label,
                           .PictureFile = to ? (folder / test.To).string() : "",
                           .Force = test.Force}),
              test.Refused.empty() ? 0 : 1)
        << test.Label;
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              test.Refused.empty() ? "" : "pagedit: " + (folder / test.Refused).string() + "\n")
        << test.Label;
    for (const std::string& name : test.Written)
      EXPECT_EQ(ReadPicture(folder / name).Rows.size(), 480u) << test.Label << ": " << name;
    ExpectFolderAfterWriting(folder, test.There, test.Written, user_file);
  }
}

// A folder that cannot be made is named with the reason, and no page is converted.
TEST_F(RenderPagesTest, AnOutputFolderThatCannotBeMade) {
  WriteFileBytes("page.vrn", EveryColourPage());
  WriteFileBytes("in_the_way", Bytes{1});
  ::testing::internal::CaptureStderr();
  // A regular file stands where the parent folder would be, so the folder below it cannot be made.
  // The message names the whole path that was asked for, and the picture must not land beside the
  // page instead.
  EXPECT_EQ(RenderPages({.Pages = {"page.vrn"}, .OutputDirectory = "in_the_way/out"}), 1);
  const std::string errors = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(errors.find("pagedit: in_the_way/out: "), std::string::npos) << errors;
  EXPECT_FALSE(std::filesystem::exists("page.png"));
}

}  // namespace
}  // namespace pagedit
