// Files for the documents tests, written by the tests themselves: a fresh current directory
// for each test, screen files and small pictures byte for byte, and a way to run a step as a
// user without root's right to write everywhere.
#pragma once

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace pagedit {

using Bytes = std::vector<std::uint8_t>;

// A limit on the size of the files this process writes, with the action of the signal that
// going past it raises, for as long as it lives: a write past it fails as on a full disk.
class FileSizeLimit {
 public:
  FileSizeLimit(rlim_t bytes, void (*action)(int)) {
    getrlimit(RLIMIT_FSIZE, &previous_);
    previous_action_ = std::signal(SIGXFSZ, action);
    rlimit limit = previous_;
    limit.rlim_cur = bytes;
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) std::abort();
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &previous_);
    std::signal(SIGXFSZ, previous_action_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit previous_{};
  void (*previous_action_)(int) = SIG_DFL;
};

// Made, entered, and on destruction left and removed.
class ScratchDirectory {
 public:
  ScratchDirectory() : previous_(std::filesystem::current_path()) {
    std::string pattern =
        (std::filesystem::path(::testing::TempDir()) / "pagedit-documents-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    path_ = pattern;
    std::filesystem::current_path(path_);
  }
  ~ScratchDirectory() {
    std::filesystem::current_path(previous_);
    std::error_code error;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, error);
    std::filesystem::remove_all(path_, error);
  }
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path previous_, path_;
};

inline Bytes ReadFileBytes(const std::filesystem::path& name) {
  std::ifstream file(name, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

inline void WriteFileBytes(const std::filesystem::path& name, const Bytes& bytes) {
  std::ofstream file(name, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

// What a folder holds, by name; a folder's name ends in '/'.
inline std::set<std::string> FolderEntries(const std::filesystem::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.insert(entry.path().filename().string() + (entry.is_directory() ? "/" : ""));
  return names;
}

// A new folder holding files of these bytes and folders (names ending in '/').
inline void MakeFolderHolding(const std::filesystem::path& folder,
                              const std::vector<std::string>& names, const Bytes& bytes) {
  std::filesystem::create_directory(folder);
  for (const std::string& name : names) {
    if (name.ends_with('/'))
      std::filesystem::create_directory(folder / name);
    else
      WriteFileBytes(folder / name, bytes);
  }
}

// After a converter wrote into a folder MakeFolderHolding made: it holds what was there and
// what was written, nothing else (no temporary file, no twin), and the files that were there
// and were not written hold their bytes still.
inline void ExpectFolderAfterWriting(const std::filesystem::path& folder,
                                     const std::vector<std::string>& there,
                                     const std::vector<std::string>& written, const Bytes& bytes) {
  std::set<std::string> expected(there.begin(), there.end());
  expected.insert(written.begin(), written.end());
  EXPECT_EQ(FolderEntries(folder), expected) << folder;
  for (const std::string& name : there) {
    const bool replaced = std::find(written.begin(), written.end(), name) != written.end();
    if (!name.ends_with('/') && !replaced) {
      EXPECT_EQ(ReadFileBytes(folder / name), bytes) << folder / name;
    }
  }
}

inline void PutNumber(Bytes& bytes, int number) {
  bytes.push_back(static_cast<std::uint8_t>(number & 0xFF));
  bytes.push_back(static_cast<std::uint8_t>((number >> 8) & 0xFF));
}

struct RunRecord {
  int Colour, EndX, Y, StartX;
  bool operator==(const RunRecord&) const = default;
};

inline Bytes ScreenFileBytes(int background, const std::vector<RunRecord>& records) {
  Bytes bytes;
  PutNumber(bytes, background);
  for (const RunRecord& record : records)
    for (int number : {record.Colour, record.EndX, record.Y, record.StartX})
      PutNumber(bytes, number);
  return bytes;
}

// Root may write into any directory and file. While one of these lives, a root test runs as
// the user nobody (still in root's groups), so that permissions mean what they mean for other
// users; it fails the test when that is impossible.
class UnprivilegedUser {
 public:
  UnprivilegedUser() {
    if (geteuid() != 0) return;
    changed_ = seteuid(NobodyId) == 0;
    EXPECT_TRUE(changed_) << "cannot run as nobody";
  }
  ~UnprivilegedUser() {
    if (changed_) (void)seteuid(0);
  }
  UnprivilegedUser(const UnprivilegedUser&) = delete;
  UnprivilegedUser& operator=(const UnprivilegedUser&) = delete;

 private:
  static constexpr uid_t NobodyId = 65534;
  bool changed_ = false;
};

// A small 4-bit picture, rows given top first as colour numbers; palette entry 0 is the
// transparent one, every other entry a colour of its own.
inline Bytes SmallBitmap(const std::vector<std::vector<int>>& rows, std::uint32_t compression = 0) {
  const int width = static_cast<int>(rows.front().size()), height = static_cast<int>(rows.size());
  const int row_length = (width * 4 + 31) / 32 * 4;
  Bytes bytes = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 118, 0, 0, 0, 40, 0, 0, 0};
  auto put32 = [&bytes](std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
      bytes.push_back(static_cast<std::uint8_t>(value >> shift));
  };
  put32(static_cast<std::uint32_t>(width));
  put32(static_cast<std::uint32_t>(height));
  PutNumber(bytes, 1);  // planes
  PutNumber(bytes, 4);  // bits per pixel
  put32(compression);
  while (bytes.size() < 54) bytes.push_back(0);
  for (int index = 0; index < 16; ++index)
    for (int component : {index * 4, index * 8, index * 16, 0})
      bytes.push_back(static_cast<std::uint8_t>(component));
  for (int row = height - 1; row >= 0; --row)
    for (int index = 0; index < row_length; ++index) {
      auto nibble = [&](int column) { return column < width ? rows[row][column] : 0; };
      bytes.push_back(static_cast<std::uint8_t>(nibble(2 * index) << 4 | nibble(2 * index + 1)));
    }
  return bytes;
}

}  // namespace pagedit
