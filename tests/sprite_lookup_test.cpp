// The pointer picture: the user's own in the page's folder, in any case of its name, before the
// copy beside the program.
#include "app/sprite_lookup.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "documents_files.h"

namespace pagedit {
namespace {

TEST(PointerPictureLookup, TheFoldersOwnPictureComesFirstInAnyCase) {
  ScratchDirectory folder;
  std::filesystem::create_directory("program");
  WriteFileBytes("program/wk2.bmp", {1});
  EXPECT_EQ(FindPointerPicture("program"), "program/wk2.bmp");
  WriteFileBytes("WK2.BMP", {1});
  EXPECT_EQ(FindPointerPicture("program"), "WK2.BMP");
  WriteFileBytes("wk2.bmp", {1});
  EXPECT_EQ(FindPointerPicture("program"), "wk2.bmp");
}

}  // namespace
}  // namespace pagedit
