// The editor's drawing of a picture file, as the start-up draws the pointer picture: drawn, or
// its message at the text position, for files that are missing, refused, named by the host's
// names, read-only, and the installed pointer picture.
#include "editor/picture_file.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/bmp_pictures.h"

namespace pagedit {
namespace {

using PictureFile = BmpScreen;

// Every way the reader refuses a file gives its own message; the bit count is in it.
TEST_F(PictureFile, ARefusedFileLeavesOnlyItsMessage) {
  // Each case is one good picture with a single header field overwritten: Value goes in at byte
  // Offset, as 16 bits when Word is set and as 32 bits otherwise.
  struct Case {
    const char* What;
    std::size_t Offset;
    std::uint32_t Value;
    bool Word;
    const char* Message;
  };
  // The offsets are those of the BMP header: 0 the type, 18 the width, 22 the height, 28 the bit
  // count, 30 the compression. Numbers are stored low byte first, so 0x4142 puts the letters B, A
  // in the file.
  const Case cases[] = {
      {"type BA", 0, 0x4142, true, "Nem Windows bitkép állomány!"},
      {"compressed", 30, 2, false, "Nem tud megjeleníteni tömörített állományt!"},
      {"8 bits", 28, 8, true,
       "8 bites színeket tartalmazó bitkép "
       "megjelenítésére nem alkalmas!"},
      {"24 bits", 28, 24, true,
       "24 bites színeket tartalmazó bitkép megjelenítésére nem alkalmas!"},
      {"height beyond the file", 22, 0x7FFFFFFF, false, "Csonka bitkép állomány!"},
      {"width 0", 18, 0, false, "Hibás méretû bitkép állomány!"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.What);
    // The text position belongs to the screen too, so restoring it makes each message start at the
    // same place.
    screen_ = before_;
    std::vector<std::uint8_t> bytes = Picture().Bytes();
    // The size matters: 32 bits written at offset 0 would also overwrite half of the file size
    // that follows the type.
    if (test.Word)
      Put16(bytes, test.Offset, test.Value);
    else
      Put32(bytes, test.Offset, test.Value);
    EXPECT_FALSE(DrawBmpFile(screen_, Cp437(Write(bytes).c_str()), 0, 0));
    ExpectOnlyMessages({Cp437(test.Message)});
  }
}

TEST_F(PictureFile, FilesThatCannotBeOpenedAreNamedAsPassed) {
  // A directory with a picture's name exists but has no bytes to read, so it must get the same
  // message as a missing file.
  std::filesystem::create_directory(directory_ / "folder.bmp");
  const std::string in_directory = Cp437((directory_.string() + "/").c_str());
  // The length 13 counts the 11 characters of picture.bmp, the 0 byte and the x; without it the
  // string would end at the 0 byte.
  const std::string names[] = {
      in_directory + "missing.bmp", in_directory + "folder.bmp", "",
      in_directory + std::string("picture.bmp\0x", 13),  // not the file before the 0 byte
  };
  Write(Picture().Bytes());
  for (const std::string& name : names) {
    SCOPED_TRACE(Cp437ToUtf8(name));
    screen_ = before_;
    DrawBmpFile(screen_, name, 0, 0);
    // The name is in code page 437 already, so only the Hungarian words around it are converted.
    ExpectOnlyMessages({"A(z) " + name + Cp437(" nevû fájl nem létezik!")});
  }
}

// The name is the host's, whatever code page 437 can spell; the message shows '?' for what it
// cannot draw.
TEST_F(PictureFile, HostNamesOpenAsTheyAre) {
  Picture picture;
  std::filesystem::create_directory(directory_ / "\xC5\x90szi mappa");
  // The literal is split before the d because a hex escape takes in every hex digit after it.
  Write(picture.Bytes(),
        "\xC5\x90szi mappa/\xC3\x81"
        "d\xC3\xA1m.bmp");  // Őszi mappa/Ádám.bmp
  DrawBmpFile(screen_,
              directory_.string() +
                  "/\xC5\x90szi mappa/\xC3\x81"
                  "d\xC3\xA1m.bmp",
              0, 0);
  ExpectPicture(picture, 0, 0, 0);

  screen_ = before_;
  // These six UTF-8 bytes are two characters, so the message shows two question marks, not six.
  const std::string missing = directory_.string() + "/\xE6\x97\xA5\xE6\x9C\xAC.bmp";  // 日本.bmp
  DrawBmpFile(screen_, missing, 0, 0);
  ExpectOnlyMessages(
      {"A(z) " + directory_.string() + "/??.bmp" + Cp437(" nevû fájl nem létezik!")});
}

TEST_F(PictureFile, AMessageContinuesWhereTheLastOneEnded) {
  std::vector<std::uint8_t> compressed = Picture().Bytes();
  Put32(compressed, 30, 2);
  const std::string missing = Cp437((directory_.string() + "/none.bmp").c_str());
  DrawBmpFile(screen_, Cp437(Write(compressed).c_str()), 0, 0);
  DrawBmpFile(screen_, missing, 0, 0);
  const std::string first = Cp437("Nem tud megjeleníteni tömörített állományt!");
  const std::string second = "A(z) " + missing + Cp437(" nevû fájl nem létezik!");
  ExpectOnlyMessages({first, second});
  // In code page 437 each character is one byte and one cell 8 pixels wide. The first message has
  // 43 characters, so the second starts at x 344; counted in UTF-8, the accented letters would
  // make the sum too large.
  EXPECT_EQ(screen_.getx(), 8 * static_cast<int>(first.size() + second.size()));
}

TEST_F(PictureFile, AReadOnlyFileLoadsAndStaysAsItWas) {
  Picture picture;
  const std::vector<std::uint8_t> bytes = picture.Bytes();
  const std::string name = Write(bytes);
  // The call replaces all permissions, so no write bit is left and an open that asks for writing
  // would normally fail.
  std::filesystem::permissions(name, std::filesystem::perms::owner_read |
                                         std::filesystem::perms::group_read |
                                         std::filesystem::perms::others_read);
  DrawBmpFile(screen_, Cp437(name.c_str()), 0, 0);
  ExpectPicture(picture, 0, 0, 0);
  std::ifstream file(name, std::ios::binary);
  EXPECT_EQ(std::vector<std::uint8_t>(std::istreambuf_iterator<char>(file), {}), bytes);
}

TEST_F(PictureFile, ThePointerPictureDrawsAnArrowFromTheTopLeft) {
  DrawBmpFile(screen_, PAGEDIT_ASSETS_DIR "/wk2.bmp", 0, 0);
  // A message would have moved the text position to the right, so x 0 means none was written.
  EXPECT_EQ(screen_.getx(), 0) << "the pointer picture was refused";
  EXPECT_NE(screen_.getpixel(0, 1), 14) << "the tip";
  EXPECT_EQ(screen_.getpixel(1, 1), 14);
  EXPECT_EQ(screen_.getpixel(1, 3), 15) << "the white body";
  // A picture drawn at y 0 has its top row on screen row 1, so row 0 keeps the background colour
  // 14.
  for (int x = 0; x < ScreenWidth; ++x) ASSERT_EQ(screen_.getpixel(x, 0), 14) << x;
  const HardwareColour black = screen_.HardwareColourAt(0);
  EXPECT_EQ(screen_.PaletteEntry(0), 0);
  EXPECT_EQ(black.Red + black.Green + black.Blue, 0);
}

}  // namespace
}  // namespace pagedit
