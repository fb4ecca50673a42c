// Code page 437 translation and the 8 x 8 glyphs drawn for it.
#include <gtest/gtest.h>

#include <bit>
#include <optional>
#include <set>
#include <string>

#include "pc/cp437.h"
#include "pc/font.h"

namespace pagedit {
namespace {

TEST(Cp437, EveryCodeSurvivesTheTripThroughUnicode) {
  // Catches a Unicode character listed twice in the table: it would come back as the other code.
  for (int code = 0; code < 256; ++code) {
    const auto byte = static_cast<std::uint8_t>(code);
    EXPECT_EQ(UnicodeToCp437(Cp437ToUnicode(byte)), byte) << "code " << code;
  }
}

TEST(Cp437, CodesMatchTheirCharacters) {
  struct Case {
    std::uint8_t code;
    char32_t character;
  };
  // Five to a line by hand: clang-format would set six, past the 100 columns.
  // clang-format off
  const Case cases[] = {
      {0x00, U'\0'}, {0x01, U'☺'}, {0x09, U'○'}, {0x0A, U'◙'}, {0x1E, U'▲'},
      {0x1F, U'▼'}, {0x41, U'A'}, {0x7F, U'⌂'}, {0x82, U'é'}, {0x81, U'ü'},
      {0x94, U'ö'}, {0x96, U'û'}, {0xA0, U'á'}, {0xA1, U'í'}, {0xA2, U'ó'},
      {0xA3, U'ú'}, {0x93, U'ô'}, {0x99, U'Ö'}, {0x9A, U'Ü'}, {0x90, U'É'},
      {0xB3, U'│'}, {0xC4, U'─'}, {0xC9, U'╔'}, {0xDB, U'█'}, {0xE1, U'ß'},
      {0xE6, U'µ'}, {0xF9, U'∙'}, {0xFA, U'·'}, {0xFF, U'\u00A0'},
  };
  // clang-format on
  for (const auto& [code, character] : cases) {
    EXPECT_EQ(Cp437ToUnicode(code), character) << "code " << int{code};
    EXPECT_EQ(UnicodeToCp437(character), code) << "code " << int{code};
  }
}

TEST(Cp437, MissingCharactersBecomeTheirNearestOrNothing) {
  struct Case {
    char32_t character;
    std::optional<std::uint8_t> code;
  };
  const Case cases[] = {
      {U'ő', 0x93},
      {U'Ő', 0x99},
      {U'ű', 0x96},
      {U'Ű', 0x9A},
      {U'Á', 'A'},
      {U'Ó', 'O'},
      {U'ā', 'a'},
      {U'Č', 'C'},
      {U'ł', 'l'},
      {U'ž', 'z'},
      {U'’', '\''},
      {U'—', '-'},
      {U'\u03B2', 0xE1},
      {U'\t', '\t'},
      {U'\n', '\n'},
      {U'\x1F', 0x1F},
      {U'中', std::nullopt},
      {U'Ж', std::nullopt},
      {U'\U0001F600', std::nullopt},
      {U'\uFFFD', std::nullopt},
  };
  for (const auto& [character, code] : cases) {
    EXPECT_EQ(UnicodeToCp437(character), code) << "U+" << std::hex << unsigned{character};
  }
}

TEST(Cp437, Utf8ToCp437SkipsMalformedAndUnmappableInput) {
  struct Case {
    std::string utf8;
    std::string expected;
  };
  const Case cases[] = {
      {"Árvíztűrő tükörfúrógép", "Arv\xA1zt\x96r\x93 t\x81k\x94rf\xA3r\xA2g\x82p"},
      {"tab\tand\nline", "tab\tand\nline"},
      {std::string("a\0b", 3), std::string("a\0b", 3)},
      {"a\xC3", "a"},  // cut off at the end
      {"\xC3"
       "a",
       "a"},  // cut off before a plain letter, which is kept
      {"\xE2\x96"
       "b",
       "b"},  // three-byte sequence missing its last byte
      {"\x80\xBF"
       "c",
       "c"},                         // continuation bytes with no lead
      {"\xC0\xAF\xE0\x80\xAF", ""},  // overlong forms of '/'
      {"\xED\xA0\x80"
       "d",
       "d"},  // surrogate half
      {"\xF4\x90\x80\x80\xFF"
       "e",
       "e"},                             // beyond U+10FFFF, and a byte UTF-8 never uses
      {"x中y\xF0\x9F\x98\x80z", "xyz"},  // well formed but not in the code page
      {"\xE2\x96\xB2\xE2\x96\xBC", "\x1E\x1F"},
  };
  for (const auto& [utf8, expected] : cases) EXPECT_EQ(Utf8ToCp437(utf8), expected) << utf8;
}

// What code page 437 cannot draw is shown, one '?' for each character or malformed sequence.
TEST(Cp437, Utf8ToCp437ShownMarksWhatItCannotDraw) {
  struct Case {
    std::string utf8;
    std::string expected;
  };
  const Case cases[] = {
      {"vrn.vrn", "vrn.vrn"},
      {"Ádám.bmp", "Ad\xA0m.bmp"},  // the nearest letter where the code page has one
      {"日本.vrn", "??.vrn"},
      {"Документы", "?????????"},
      {"x\xF0\x9F\x98\x80z", "x?z"},  // beyond the code page's plane
      {"k\xE9p.vrn", "k?p.vrn"},      // a byte of another character set, not UTF-8
      {"a\xC3", "a?"},                // cut off at the end
      {"tab\tand\nline", "tab\tand\nline"},
  };
  for (const auto& [utf8, expected] : cases) EXPECT_EQ(Utf8ToCp437Shown(utf8), expected) << utf8;
}

TEST(Cp437, Cp437ToUtf8EncodesEveryByte) {
  EXPECT_EQ(Cp437ToUtf8("T\x81k\x94r \x01\x1E\x1F\x7F\xDB"), "Tükör ☺▲▼⌂█");

  std::string all_codes;
  for (int code = 0; code < 256; ++code) all_codes.push_back(static_cast<char>(code));
  EXPECT_EQ(Utf8ToCp437(Cp437ToUtf8(all_codes)), all_codes);
}

int SetPixels(const Glyph& glyph) {
  int count = 0;
  for (auto row : glyph) count += std::popcount(row);
  return count;
}

TEST(Cp437Glyphs, OnlyTheBlankCodesAreEmpty) {
  for (int code = 0; code < 256; ++code) {
    const bool blank = code == 0 || code == ' ' || code == 0xFF;
    EXPECT_EQ(SetPixels(Cp437Glyphs[code]) == 0, blank) << "code " << code;
  }
}

TEST(Cp437Glyphs, BlocksFillTheirPartOfTheCell) {
  struct Case {
    int code;
    Glyph glyph;
  };
  const Case cases[] = {
      {219, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
      {220, {0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF}},
      {221, {0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0}},
      {222, {0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F}},
      {223, {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00}},
  };
  for (const auto& [code, glyph] : cases) EXPECT_EQ(Cp437Glyphs[code], glyph) << "code " << code;

  EXPECT_LT(SetPixels(Cp437Glyphs[176]), SetPixels(Cp437Glyphs[177]));
  EXPECT_LT(SetPixels(Cp437Glyphs[177]), SetPixels(Cp437Glyphs[178]));
}

TEST(Cp437Glyphs, BoxLinesMeetTheCellEdgesWhereTheNeighboursDo) {
  // A single line runs through column 3 or row 4, a double one beside it on both sides; a glyph
  // touching its cell edge anywhere else would leave a step where it meets its neighbour.
  const std::set<int> columns_at_top_or_bottom = {0, 1 << 4,
                                                  (1 << 5) | (1 << 3)};  // bit 7 is column 0
  const std::set<int> rows_at_left_or_right = {0, 1 << 4, (1 << 3) | (1 << 5)};  // bit n is row n
  auto rows_in_column = [](const Glyph& glyph, int column) {
    int rows = 0;
    for (int row = 0; row < 8; ++row) rows |= ((glyph[row] >> (7 - column)) & 1) << row;
    return rows;
  };
  for (int code = 179; code <= 218; ++code) {
    const Glyph& glyph = Cp437Glyphs[code];
    EXPECT_TRUE(columns_at_top_or_bottom.contains(glyph[0])) << "top of " << code;
    EXPECT_TRUE(columns_at_top_or_bottom.contains(glyph[7])) << "bottom of " << code;
    EXPECT_TRUE(rows_at_left_or_right.contains(rows_in_column(glyph, 0))) << "left of " << code;
    EXPECT_TRUE(rows_at_left_or_right.contains(rows_in_column(glyph, 7))) << "right of " << code;
  }
}

TEST(Cp437Glyphs, MarginMarkersAreOppositeTriangles) {
  const Glyph& up = Cp437Glyphs[30];
  const Glyph& down = Cp437Glyphs[31];
  EXPECT_NE(up, down);
  for (int row = 0; row < 8; ++row) EXPECT_EQ(down[row], up[7 - row]) << "row " << row;
  // Widening towards the base, so the point is at the top of the up marker.
  int first = 0;
  while (up[first] == 0) ++first;
  EXPECT_LT(std::popcount(up[first]), std::popcount(up[first + 2]));
}

TEST(Cp437Glyphs, HungarianLettersCarryTheirMarks) {
  struct Case {
    int code;
    char base;
  };
  const Case cases[] = {
      {0x82, 'e'}, {0x81, 'u'}, {0x96, 'u'}, {0x94, 'o'}, {0xA2, 'o'},
      {0x93, 'o'}, {0xA0, 'a'}, {0xA1, 'i'}, {0x99, 'O'}, {0x9A, 'U'},
  };
  std::set<Glyph> distinct;
  for (const auto& [code, base] : cases) {
    const Glyph& glyph = Cp437Glyphs[code];
    EXPECT_NE(glyph[0] | glyph[1], 0) << "no mark on " << code;
    EXPECT_NE(glyph, Cp437Glyphs[static_cast<unsigned char>(base)]) << code;
    distinct.insert(glyph);
  }
  EXPECT_EQ(distinct.size(), std::size(cases));
}

}  // namespace
}  // namespace pagedit
