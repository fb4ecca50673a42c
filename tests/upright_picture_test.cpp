// A stored picture read upright for each Exif orientation: which stored pixel each upright one
// is, and pictures that cannot give the line a row needs.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "formats/decoded_picture.h"

namespace pagedit {
namespace {

// Stored as       a b c
//                 d e f    each pixel's red byte its letter.
std::unique_ptr<StoredPicture> Letters() {
  std::vector<std::uint8_t> rgba;
  for (const char letter : std::string("abcdef"))
    rgba.insert(rgba.end(), {std::uint8_t(letter), 0, 0, 255});
  return std::make_unique<MemoryPicture>(3, 2, rgba);
}

// The upright rows, each as its letters.
std::vector<std::string> UprightRows(int orientation) {
  UprightPictureRows rows(Letters(), orientation);
  std::vector<std::string> letters;
  std::vector<std::uint8_t> rgba(std::size_t{4} * rows.Width());
  for (int row = 0; row < rows.Height(); ++row) {
    if (!rows.ReadRow(rgba)) return {"row " + std::to_string(row) + " not read"};
    std::string line;
    for (std::size_t pixel = 0; pixel < rgba.size(); pixel += 4) line += char(rgba[pixel]);
    letters.push_back(line);
  }
  EXPECT_FALSE(rows.ReadRow(rgba));
  return letters;
}

// As the Exif orientations are defined: where the stored first row and first column stand.
TEST(UprightPicture, EachOrientationPutsTheStoredPixelsWhereTheyStandUpright) {
  using Rows = std::vector<std::string>;
  const struct Case {
    int Orientation;
    Rows Upright;
  } cases[] = {
      {1, Rows{"abc", "def"}},     {2, Rows{"cba", "fed"}},     {3, Rows{"fed", "cba"}},
      {4, Rows{"def", "abc"}},     {5, Rows{"ad", "be", "cf"}}, {6, Rows{"da", "eb", "fc"}},
      {7, Rows{"fc", "eb", "da"}}, {8, Rows{"cf", "be", "ad"}}, {0, Rows{"abc", "def"}},
      {9, Rows{"abc", "def"}},
  };
  for (const Case& test : cases)
    EXPECT_EQ(UprightRows(test.Orientation), test.Upright) << test.Orientation;
}

// Fewer bytes than the size says: the rows held are read, a column that would need the missing
// rows is not, and a row asked for in too small a buffer is not read.
TEST(UprightPicture, WhatThePictureDoesNotHoldCannotBeRead) {
  std::vector<std::uint8_t> one_row(4 * 3, 7);
  UprightPictureRows as_stored(std::make_unique<MemoryPicture>(3, 2, one_row), 1);
  std::vector<std::uint8_t> rgba(4 * 3);
  EXPECT_FALSE(as_stored.ReadRow(std::span(rgba).first(8)));
  EXPECT_TRUE(as_stored.ReadRow(rgba));
  EXPECT_FALSE(as_stored.ReadRow(rgba));
  UprightPictureRows turned(std::make_unique<MemoryPicture>(3, 2, one_row), 6);
  EXPECT_EQ(turned.Width(), 2);
  EXPECT_EQ(turned.Height(), 3);
  EXPECT_FALSE(turned.ReadRow(rgba));
}

}  // namespace
}  // namespace pagedit
