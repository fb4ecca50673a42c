// Every file call of a save failed in turn, and the process ended at each in turn: the seam
// fails the n-th call from a plan, as a full disk or a failing device would, and each save must
// leave the old file or the new one, never a mix, and never a temporary file that the next
// save would not take away; what it reports is the fault it met.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "documents_files.h"
#include "fault_checks.h"
#include "formats/png_writer.h"
#include "host/file_system.h"
#include "host/host_files.h"
#include "host/output_file.h"

namespace pagedit {
namespace {

namespace fs = std::filesystem;
using file_system::Call;

constexpr long MostCalls = 10'000;  // far more than any one save makes
constexpr int PlannedEndCode = 77;

Bytes Pattern(std::size_t size, int seed) {
  Bytes bytes(size);
  for (std::size_t index = 0; index < size; ++index)
    bytes[index] =
        static_cast<std::uint8_t>(index * 7 + index / 251 + static_cast<std::size_t>(seed));
  return bytes;
}

// The old page is short, the new one takes several writes of the replacement's buffer.
const Bytes OldPage = Pattern(1000, 1), NewPage = Pattern(150'000, 2);

std::set<std::string> Temporaries() { return TemporariesIn("."); }

std::optional<Bytes> Contents(const char* name) {
  if (!fs::exists(name)) return std::nullopt;
  return ReadFileBytes(name);
}

// The page written as SAVE VRN writes it: piece by piece into the buffer, then finished.
bool SavePage(const char* name, const Bytes& bytes, int& error) {
  auto file = std::make_unique<ReplacementFile>();
  BeginReplacement(*file, name);
  constexpr std::size_t Piece = 4096;
  for (std::size_t at = 0; at < bytes.size(); at += Piece) {
    const std::size_t count = std::min(Piece, bytes.size() - at);
    std::memcpy(ReserveBytes(*file, count), bytes.data() + at, count);
  }
  const bool saved = FinishReplacement(*file);
  error = file->Error;
  return saved;
}

// What a writer that was killed leaves: a temporary file that nobody holds.
void LeaveStaleTemporary() {
  auto killed = std::make_unique<ReplacementFile>();
  BeginReplacement(*killed, "other.vrn");
  close(killed->Descriptor);
  ReleaseGuard(killed->Guard);
}

// The folders a save starts from; the page's name is page.vrn in each.
struct Start {
  const char* What;
  bool PageThere;
  bool PageIsLink;  // page.vrn names real.vrn, which holds the page
  bool StaleTemporary;
};
constexpr Start Starts[] = {
    {"a page there", true, false, false},
    {"no page yet", false, false, false},
    {"a link to the page", true, true, false},
    {"a temporary file a killed writer left", true, false, true},
};
constexpr mode_t PageMode = 0640;

// The file that holds the page.
const char* PageFile(const Start& start) { return start.PageIsLink ? "real.vrn" : "page.vrn"; }

void MakeStart(const Start& start) {
  for (const auto& entry : fs::directory_iterator(".")) fs::remove(entry.path());
  if (start.StaleTemporary) LeaveStaleTemporary();
  if (start.PageIsLink) fs::create_symlink("real.vrn", "page.vrn");
  if (!start.PageThere) return;
  WriteFileBytes(PageFile(start), OldPage);
  fs::permissions(PageFile(start), static_cast<fs::perms>(PageMode));
}

// The page's file holds the old page or the new one whole, with the old one's permissions.
void ExpectOldOrNew(const Start& start, bool saved) {
  const std::optional<Bytes> held = Contents(PageFile(start));
  if (saved || !start.PageThere) {
    EXPECT_EQ(held, saved ? std::optional(NewPage) : std::nullopt);
  } else {
    EXPECT_EQ(held, OldPage);
  }
  if (held && start.PageThere) {
    EXPECT_EQ(fs::status(PageFile(start)).permissions(), static_cast<fs::perms>(PageMode));
  }
  EXPECT_EQ(fs::is_symlink("page.vrn"), start.PageIsLink);
}

// The steps without which no page is written: a fault in one of them always fails the save.
bool WritesThePage(Call call) {
  return call == Call::Write || call == Call::Sync || call == Call::Rename ||
         call == Call::ChangeMode;
}

TEST(AtomicReplacement, EveryFailedCallLeavesTheOldPageOrTheNewOneAndReportsItsError) {
  ScratchDirectory folder;
  for (const Start& start : Starts) {
    SCOPED_TRACE(start.What);
    for (long call = 1;; ++call) {
      ASSERT_LT(call, MostCalls) << "the save never ends";
      SCOPED_TRACE("call " + std::to_string(call));
      MakeStart(start);
      const std::set<std::string> temporaries = Temporaries();
      const std::size_t descriptors = OpenDescriptors();
      file_system::PlanFailure(call, EIO);
      int error = 0;
      const bool saved = SavePage("page.vrn", NewPage, error);
      const file_system::FaultReport report = file_system::EndPlan();
      if (!report.Struck) {
        EXPECT_TRUE(saved) << "a save that met no fault";
        ExpectOldOrNew(start, true);
        EXPECT_TRUE(Temporaries().empty());
        break;
      }
      SCOPED_TRACE("a fault in call kind " + std::to_string(static_cast<int>(report.StruckCall)));
      ExpectOldOrNew(start, saved);
      EXPECT_TRUE(saved || error == EIO) << "the save reports the fault it met: " << error;
      // The folder's sync comes after the rename: a fault there finds the new page named already.
      const bool named_already =
          report.StruckCall == Call::Sync && Contents(PageFile(start)) == NewPage;
      EXPECT_FALSE(saved && WritesThePage(report.StruckCall) && !named_already);
      // A fault in the sweep may leave the killed writer's file for the next save to take.
      const std::set<std::string> left = Temporaries();
      EXPECT_TRUE(std::includes(temporaries.begin(), temporaries.end(), left.begin(), left.end()));
      EXPECT_EQ(OpenDescriptors(), descriptors);
      EXPECT_TRUE(SignalsAsBefore());
    }
  }
}

// The process ends at each call of the save in turn (kill -9, a crash, a power cut as far as
// the folder's names go): the folder holds the old page or the new one, and whatever temporary
// file the end left, the next save takes away.
TEST(AtomicReplacement, AnEndAtEveryCallLeavesTheOldPageOrTheNewOne) {
  ScratchDirectory folder;
  const Start& start = Starts[0];
  for (long call = 1;; ++call) {
    ASSERT_LT(call, MostCalls) << "the save never ends";
    SCOPED_TRACE("call " + std::to_string(call));
    MakeStart(start);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      file_system::PlanEnd(call, PlannedEndCode);
      int error = 0;
      _exit(SavePage("page.vrn", NewPage, error) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    const std::optional<Bytes> held = Contents("page.vrn");
    if (WEXITSTATUS(status) != PlannedEndCode) {
      EXPECT_EQ(WEXITSTATUS(status), 0) << "a save that met no end";
      EXPECT_EQ(held, NewPage);
      EXPECT_TRUE(Temporaries().empty());
      break;
    }
    EXPECT_TRUE(held == OldPage || held == NewPage) << "never a mix";
    int error = 0;
    ASSERT_TRUE(SavePage("page.vrn", NewPage, error)) << std::strerror(error);
    EXPECT_TRUE(Temporaries().empty()) << "the next save takes away what the end left";
  }
}

// The files written at the user's request, as the script mode writes its state and its
// screenshots: each is whole, or not there at all (the old one is kept only when it was never
// opened), and the error names the fault.
TEST(OutputFile, EveryFailedCallLeavesTheFileWholeOrNotThere) {
  ScratchDirectory folder;
  const Surface screen;
  const std::string state(100'000, 's');
  struct Writer {
    const char* What;
    std::function<bool(const std::string&, std::string&)> Write;
  } const writers[] = {
      {"state",
       [&state](const std::string& path, std::string& error) {
         return WriteOutputFile(
             path,
             [&state](std::FILE* file) {
               return std::fwrite(state.data(), 1, state.size(), file) == state.size();
             },
             error);
       }},
      {"screenshot", [&screen](const std::string& path,
                               std::string& error) { return WriteScreenPng(screen, path, error); }},
  };
  for (const Writer& writer : writers) {
    SCOPED_TRACE(writer.What);
    std::string error;
    ASSERT_TRUE(writer.Write("whole", error)) << error;
    const Bytes whole = ReadFileBytes("whole");
    for (long call = 1;; ++call) {
      ASSERT_LT(call, MostCalls) << "the write never ends";
      SCOPED_TRACE("call " + std::to_string(call));
      WriteFileBytes("out", OldPage);
      const std::size_t descriptors = OpenDescriptors();
      file_system::PlanFailure(call, EIO);
      error.clear();
      const bool written = writer.Write("out", error);
      const file_system::FaultReport report = file_system::EndPlan();
      const std::optional<Bytes> held = Contents("out");
      if (!report.Struck) {
        EXPECT_TRUE(written) << error;
        EXPECT_EQ(held, whole);
        break;
      }
      EXPECT_EQ(OpenDescriptors(), descriptors);
      if (written) {
        EXPECT_EQ(held, whole);
        continue;
      }
      EXPECT_EQ(error, "out: " + std::string(std::strerror(EIO)));
      EXPECT_TRUE(!held || held == OldPage) << "never a cut-off file";
      EXPECT_FALSE(held && report.StruckCall == Call::Write) << "a file begun is removed";
    }
  }
}

// Each call, when planned to fail, does nothing and fails as the system reports a failure; the
// calls before the planned one and after it are the system's own.
TEST(FileSystemSeam, APlannedCallFailsAndChangesNothing) {
  ScratchDirectory folder;
  WriteFileBytes("file", OldPage);
  const int descriptor = open("file", O_RDWR);
  ASSERT_GE(descriptor, 0);
  DIR* listing = opendir(".");
  ASSERT_NE(listing, nullptr);
  struct stat status {};
  char bytes[16];
  const timespec times[2] = {{1, 0}, {1, 0}};
  struct Case {
    Call Kind;
    std::function<bool()> Fails;  // as the system fails: -1, or no pointer
  } const cases[] = {
      {Call::Open, [] { return file_system::Open("file", O_RDONLY) == -1; }},
      {Call::Open,
       [] { return file_system::OpenAt(AT_FDCWD, "new", O_CREAT | O_WRONLY, 0600) == -1; }},
      {Call::Read, [&] { return file_system::Read(descriptor, bytes, sizeof bytes) == -1; }},
      {Call::Write, [&] { return file_system::Write(descriptor, "x", 1) == -1; }},
      {Call::Seek, [&] { return file_system::Seek(descriptor, 0, SEEK_END) == -1; }},
      {Call::Sync, [&] { return file_system::Sync(descriptor) == -1; }},
      {Call::Rename, [] { return file_system::Rename("file", "other") == -1; }},
      {Call::Unlink, [] { return file_system::Unlink("file") == -1; }},
      {Call::Unlink, [] { return file_system::UnlinkAt(AT_FDCWD, "file", 0) == -1; }},
      {Call::Lock, [&] { return file_system::Lock(descriptor, LOCK_EX) == -1; }},
      {Call::ChangeMode, [&] { return file_system::ChangeMode(descriptor, 0) == -1; }},
      {Call::Truncate, [&] { return file_system::Truncate(descriptor, 0) == -1; }},
      {Call::Status, [&] { return file_system::Status("file", &status) == -1; }},
      {Call::Status, [&] { return file_system::LinkStatus("file", &status) == -1; }},
      {Call::Status, [&] { return file_system::DescriptorStatus(descriptor, &status) == -1; }},
      {Call::Status, [&] { return file_system::StatusAt(AT_FDCWD, "file", &status, 0) == -1; }},
      {Call::Access, [] { return file_system::Access(AT_FDCWD, "file", R_OK, 0) == -1; }},
      {Call::ReadLink, [&] { return file_system::ReadLink("file", bytes, sizeof bytes) == -1; }},
      {Call::Duplicate, [&] { return file_system::Duplicate(descriptor) == -1; }},
      {Call::MakeDirectory, [] { return file_system::MakeDirectory("folder", 0700) == -1; }},
      {Call::SetTimes, [&] { return file_system::SetTimes(AT_FDCWD, "file", times, 0) == -1; }},
      {Call::SetTimes, [&] { return file_system::SetDescriptorTimes(descriptor, times) == -1; }},
      {Call::OpenDirectory, [] { return file_system::OpenDirectory(".") == nullptr; }},
      {Call::ReadDirectory, [&] { return file_system::ReadDirectory(listing) == nullptr; }},
  };
  const fs::perms permissions = fs::status("file").permissions();
  const auto folder_as_it_was = [permissions] {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(".")) names.insert(entry.path().string());
    return names == std::set<std::string>{"./file"} && ReadFileBytes("file") == OldPage &&
           fs::status("file").permissions() == permissions &&
           fs::last_write_time("file") != fs::file_time_type(std::chrono::seconds(1));
  };
  for (const Case& test : cases) {
    SCOPED_TRACE("call kind " + std::to_string(static_cast<int>(test.Kind)));
    const std::size_t descriptors = OpenDescriptors();
    file_system::PlanFailure(1, ENOSPC);
    errno = 0;
    EXPECT_TRUE(test.Fails());
    EXPECT_EQ(errno, ENOSPC);
    const file_system::FaultReport report = file_system::EndPlan();
    EXPECT_TRUE(report.Struck);
    EXPECT_EQ(report.StruckCall, test.Kind);
    EXPECT_EQ(report.Calls, 1);
    EXPECT_TRUE(folder_as_it_was());
    EXPECT_EQ(OpenDescriptors(), descriptors);
  }
  // A failed close gives the descriptor up all the same.
  const std::size_t descriptors = OpenDescriptors();
  const int copy = dup(descriptor);
  file_system::PlanFailure(1, EIO);
  EXPECT_EQ(file_system::Close(copy), -1);
  file_system::PlanFailure(1, EIO);
  EXPECT_EQ(file_system::CloseDirectory(listing), -1);
  file_system::EndPlan();
  EXPECT_EQ(OpenDescriptors(), descriptors - 1) << "the listing's descriptor is given up";
  // Only the planned call fails; the count goes on past it.
  file_system::PlanFailure(2, EIO);
  EXPECT_EQ(file_system::Status("file", &status), 0);
  EXPECT_EQ(file_system::Status("file", &status), -1);
  EXPECT_EQ(file_system::Status("file", &status), 0);
  EXPECT_EQ(file_system::EndPlan().Calls, 3);
  close(descriptor);
}

}  // namespace
}  // namespace pagedit
