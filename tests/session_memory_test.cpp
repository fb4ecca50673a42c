// Memory that runs out while a page is edited. Where the step can be refused the editor goes
// on (an undo step the history cannot hold, a reload for the modified mark); elsewhere it ends
// as a full memory ends it, with run-time error 203. Either way the page the session last
// looked at is kept, and --recover's loading gives it back exactly. The memory runs out in a
// child process: under an address-space limit, as `ulimit -v` sets it, or under a budget of the
// test program's own allocations, for the sanitizers, whose shadow memory takes the address
// space.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "allocation_budget.h"
#include "backends/script/script_parser.h"
#include "bmp_pictures.h"
#include "loop/state_listing.h"
#include "scripted_session.h"
#include "session/page_view.h"
#include "session/recovery_files.h"

namespace pagedit {
namespace {

namespace fs = std::filesystem;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool AddressSpaceIsShadowed = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool AddressSpaceIsShadowed = true;
#else
constexpr bool AddressSpaceIsShadowed = false;
#endif
#else
constexpr bool AddressSpaceIsShadowed = false;
#endif

enum class Limit { AddressSpace, Budget };

// The process's address space as the kernel counts it against RLIMIT_AS, read without
// allocating.
std::size_t AddressSpaceBytes() {
  char text[64] = {};
  const int file = open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
  if (file < 0) return 0;
  const ssize_t length = read(file, text, sizeof text - 1);
  close(file);
  return length > 0 ? std::strtoull(text, nullptr, 10) * static_cast<std::size_t>(getpagesize())
                    : 0;
}

void LimitMemory(Limit limit, std::size_t more_bytes) {
  if (limit == Limit::Budget) {
    LimitAllocations(more_bytes);
    return;
  }
  const rlimit address_space{AddressSpaceBytes() + more_bytes, RLIM_INFINITY};
  setrlimit(RLIMIT_AS, &address_space);
}

// A picture of noise the page's size: stamped, its rows are runs of single pixels that pack
// into nothing smaller, so every stamp is a step of about two pages.
std::vector<std::uint8_t> NoisePicture() {
  Picture picture;
  picture.Width = PageRight - PageLeft + 1;
  picture.Height = PageBottom - PageTop + 1;
  picture.RowLength = (picture.Width / 2 + 3) / 4 * 4;
  picture.Colour = [](int column, int row) {
    return static_cast<int>((static_cast<unsigned>(column) * 2654435761U ^
                             static_cast<unsigned>(row) * 40503U) >>
                            7) %
           16;
  };
  return picture.Bytes();
}

// Typed text, then the memory is limited (at the state line), then stamps of the noise one
// pixel apart, so that each changes most of the page, with SAVE VRN after every fourth.
std::string StampingScript(int stamps) {
  std::string script = "passes 1\ntext Before the memory ran out\npasses 30\nstate state.json\n";
  for (int stamp = 0; stamp < stamps; ++stamp) {
    script += "drop noise.bmp\npasses 1\nmouse " + std::to_string(24 + stamp % 2) +
              " 44\npasses 1\npress left\npasses 1\nrelease left\npasses 1\n";
    if (stamp % 4 == 3) script += "mouse 270 470\npasses 1\npress left\nrelease left\npasses 2\n";
  }
  return script + "text After\npasses 10\n";
}

struct Ending {
  int Code = -1;              // the exit code, or -1 when a signal ended the child
  std::size_t UndoSteps = 0;  // at the end
};

class MemoryRunsOutTest : public testing::Test {
 protected:
  void SetUp() override {
    folder_ =
        fs::temp_directory_path() / ("pagedit_memory_" + std::to_string(getpid()) + "_" +
                                     testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    const auto picture = NoisePicture();
    std::ofstream(folder_ / "noise.bmp", std::ios::binary)
        .write(reinterpret_cast<const char*>(picture.data()),
               static_cast<std::streamsize>(picture.size()));
  }
  void TearDown() override { fs::remove_all(folder_); }

  // The script in a child process whose memory is limited more_bytes above what it holds at
  // the script's state line; the page the session last looked at is left in last-look.
  Ending RunLimited(Limit limit, std::size_t more_bytes, int stamps) {
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) _exit(RunInChild(limit, more_bytes, stamps));
    int status = 0;
    waitpid(child, &status, 0);
    Ending ending;
    ending.Code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream steps(folder_ / "undo-steps");
    steps >> ending.UndoSteps;
    return ending;
  }

  int RunInChild(Limit limit, std::size_t more_bytes, int stamps) {
    std::string error;
    auto script = ParseScript(StampingScript(stamps), "stamping", error);
    if (!script || chdir(folder_.c_str()) != 0) return 100;
    SessionOptions options;
    options.RecoveryDirectory = (folder_ / "kept").string();
    ScriptedSession run(std::move(*script), options);
    bool limited = false;
    run.device.SetStateSource([&] {
      auto variables = ListStateVariables(run.state);
      if (!limited) LimitMemory(limit, more_bytes);
      limited = true;
      return variables;
    });
    std::fclose(stderr);  // run-time error 203 and the kept page's line: the exit code tells
    const int code = run.Run();
    LiftAllocationLimit();
    WriteRaw("last-look", run.session.Steps().PageRows().data(),
             run.session.Steps().PageRows().size());
    const std::string steps = std::to_string(run.session.Steps().History().UndoCount());
    WriteRaw("undo-steps", steps.data(), steps.size());
    return code;
  }

  // Past the limit still: the system's calls only.
  static void WriteRaw(const char* name, const void* bytes, std::size_t size) {
    const int file = open(name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (file < 0) return;
    if (write(file, bytes, size) != static_cast<ssize_t>(size)) std::abort();
    close(file);
  }

  // The kept page, opened as --recover opens it, holds the page as the session last saw it.
  void ExpectLastLookKept() {
    const auto kept = NewestRecoveryFile((folder_ / "kept").string()).Path;
    ASSERT_TRUE(kept) << "no page kept";
    Surface reopened;
    ScriptDevice idle(reopened, Script{});
    EditorState state(reopened, idle, PaintToolsInCycle);
    std::string bound_file, error;
    ASSERT_TRUE(LoadRecoveryFile(state, *kept, bound_file, error)) << error;
    std::ifstream file(folder_ / "last-look", std::ios::binary);
    const std::vector<char> look((std::istreambuf_iterator<char>(file)),
                                 std::istreambuf_iterator<char>());
    ASSERT_EQ(look.size(), static_cast<std::size_t>(ScreenWidth) * ScreenHeight);
    for (int y = PageTop; y <= PageBottom; ++y)
      ASSERT_EQ(0, std::memcmp(reopened.Row(y) + PageLeft,
                               look.data() + static_cast<std::size_t>(y) * ScreenWidth + PageLeft,
                               PageRight - PageLeft + 1))
          << "row " << y;
  }

  fs::path folder_;
};

struct LimitCase {
  std::size_t MoreBytes;
  int Stamps;
  int Code;  // 0: the script ran to its end, what could not be had refused
};

// No room left: a step of a pass cannot be had, and run-time error 203 ends the program. Less
// than a page: no undo step and no reload after SAVE VRN can be had, both are refused, and the
// editing goes on to the script's end, which keeps the page. Room for some stamps: the history
// is given up whenever it holds too many.
constexpr LimitCase LimitCases[] = {
    {0, 2, 203},
    {std::size_t{256} << 10, 8, 0},
    {std::size_t{6} << 20, 24, 0},
};

TEST_F(MemoryRunsOutTest, UnderABudgetTheStepIsRefusedOrTheProgramEndsWith203) {
  for (const LimitCase& limit_case : LimitCases) {
    SCOPED_TRACE(std::to_string(limit_case.MoreBytes) + " bytes more");
    fs::remove_all(folder_ / "kept");
    const Ending ending = RunLimited(Limit::Budget, limit_case.MoreBytes, limit_case.Stamps);
    EXPECT_EQ(ending.Code, limit_case.Code);
    ExpectLastLookKept();
    if (ending.Code == 0) {
      EXPECT_LT(ending.UndoSteps, static_cast<std::size_t>(limit_case.Stamps));
    }
  }
}

// As a user's ulimit -v: where the memory runs out depends on how the C library takes address
// space, so the ending may be either, never an abort, and the page is kept in both.
TEST_F(MemoryRunsOutTest, UnderAnAddressSpaceLimitThePageIsKeptWhateverTheEnding) {
  if (AddressSpaceIsShadowed)
    GTEST_SKIP() << "the sanitizer's shadow memory takes the address space";
  for (const LimitCase& limit_case : LimitCases) {
    SCOPED_TRACE(std::to_string(limit_case.MoreBytes) + " bytes more");
    fs::remove_all(folder_ / "kept");
    const Ending ending = RunLimited(Limit::AddressSpace, limit_case.MoreBytes, limit_case.Stamps);
    EXPECT_TRUE(ending.Code == 0 || ending.Code == 203) << "exit code " << ending.Code;
    ExpectLastLookKept();
  }
}

}  // namespace
}  // namespace pagedit
