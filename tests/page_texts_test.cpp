// pagedit --text: the text of each page on standard output, the pages that fail on standard
// error as --render reports them.
#include "app/page_texts.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>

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
            "pagedit: missing.vrn: No such file or directory\npagedit: odd.vrn: damaged: not a "
            "screen file\n");
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(PrintPageTexts({"a.vrn"}), 0);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "first page\n");
}

// A text that does not reach its file (a full disk behind the redirection) is a failure.
TEST(PageTexts, AnOutputThatCannotBeWrittenFails) {
  ScratchDirectory directory;
  SavePageWithText("a.vrn", "first page");
  std::fflush(stdout);
  const int saved = dup(STDOUT_FILENO), full = open("/dev/full", O_WRONLY | O_CLOEXEC);
  ASSERT_GE(full, 0);
  dup2(full, STDOUT_FILENO);
  ::testing::internal::CaptureStderr();
  const int code = PrintPageTexts({"a.vrn"});
  const std::string told = ::testing::internal::GetCapturedStderr();
  dup2(saved, STDOUT_FILENO);
  close(full);
  close(saved);
  std::clearerr(stdout);
  EXPECT_EQ(code, 1);
  EXPECT_EQ(told, "pagedit: the text cannot be written: No space left on device\n");
}

}  // namespace
}  // namespace pagedit
