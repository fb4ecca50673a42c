// pagedit --text: the text of each page on standard output, the pages that fail on standard
// error as --render reports them.
#include "app/page_texts.h"

#include <gtest/gtest.h>

#include "documents_files.h"
#include "formats/screen_file.h"
#include "text/typing.h"

namespace pagedit {
namespace {

void SavePageWithText(const char* name, std::string_view text) {
  Surface screen;
  screen.setcolor(LIGHTRED);
  screen.outtextxy(HomeLineStartX, FirstRowY + RowHeight, text);
  ASSERT_TRUE(SaveScreen(screen, name));
}

TEST(PageTexts, EachPageAFormFeedApartAndEachFailureOneLine) {
  ScratchDirectory directory;
  SavePageWithText("a.vrn", "first page");
  SavePageWithText("b.rpg", "second");
  WriteFileBytes("odd.vrn", {1, 2, 3});
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(PrintPageTexts({"a.vrn", "missing.vrn", "odd.vrn", "b.rpg"}), 1);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "first page\n\fsecond\n");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "pagedit: missing.vrn: No such file or directory\npagedit: odd.vrn: damaged: not a screen file\n");
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(PrintPageTexts({"a.vrn"}), 0);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "first page\n");
}

}  // namespace
}  // namespace pagedit
