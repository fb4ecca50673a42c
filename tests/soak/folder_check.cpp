/*
 * Compares a folder before and after a session and words each difference that is not allowed.
 * TakeSnapshot has to run before the session; FolderFaults takes the second snapshot itself and
 * hands a new or changed file to IsCompleteSave, which loads it, saves it into the scratch folder
 * and compares the bytes. InFolder moves the working directory of the whole process while it
 * lives.
 */
#include "tests/soak/folder_check.h"

#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "formats/screen_file.h"
#include "host/host_file_name.h"
#include "pc/surface.h"

namespace pagedit::soak {

// The page is loaded over a screen of its own background, so that what no record covers
// scans as background again.
bool IsCompleteSave(const std::filesystem::path& path, const std::string& bytes,
                    const std::filesystem::path& scratch) {
  // SAVE VRN also saves over a page of a DOS name, LEVEL.VRN, found in any case.
  if (LowerExtension(path.string()) != ".vrn" || bytes.size() < 2) return false;
  // Low byte first, through unsigned char so that a byte above 127 does not turn negative: 07 00
  // gives 7, while 00 01 gives 256 and is turned down below.
  const int background = static_cast<unsigned char>(bytes[0]) | static_cast<unsigned char>(bytes[1])
                                                                    << 8;
  if (background > 15) return false;
  Surface screen;
  screen.setfillstyle(SOLID_FILL, background);
  screen.bar(0, 0, ScreenWidth - 1, ScreenHeight - 1);
  if (!LoadScreen(screen, path.string()) || !SaveScreen(screen, (scratch / "resaved.vrn").string()))
    return false;
  return ReadBytes(scratch / "resaved.vrn") == bytes;
}

std::string ReadBytes(const std::filesystem::path& path) {
  std::ostringstream bytes;
  // A file that did not open inserts nothing, so the result is the empty string.
  bytes << std::ifstream(path, std::ios::binary).rdbuf();
  return bytes.str();
}

std::vector<std::string> ReadLines(const std::filesystem::path& path) {
  std::ifstream input(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(input, line);) lines.push_back(line);
  return lines;
}

// An open descriptor, not a path, leads back even if the old directory is renamed meanwhile.
InFolder::InFolder(const std::filesystem::path& folder)
    : before_(open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
  std::filesystem::current_path(folder);
}

InFolder::~InFolder() {
  // Negative when the open failed: there is nothing to go back to or close.
  if (before_ < 0) return;
  if (fchdir(before_) != 0) std::filesystem::current_path("/");
  close(before_);
}

FolderSnapshot TakeSnapshot(const std::filesystem::path& folder) {
  FolderSnapshot snapshot;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    FolderEntry& taken = snapshot[entry.path().filename().string()];
    taken.IsFolder = entry.is_directory();
    // A folder's own contents are not looked at, so its Bytes stay empty.
    if (!taken.IsFolder) taken.Bytes = ReadBytes(entry.path());
  }
  return snapshot;
}

std::vector<std::string> FolderFaults(const FolderSnapshot& before,
                                      const std::filesystem::path& folder,
                                      const std::filesystem::path& scratch,
                                      Temporaries temporaries) {
  std::vector<std::string> faults;
  const FolderSnapshot after = TakeSnapshot(folder);
  for (const auto& [name, entry] : before)
    if (!after.contains(name)) faults.push_back("'" + name + "' is gone");
  for (const auto& [name, entry] : after) {
    const auto earlier = before.find(name);
    // A file rewritten with the same bytes counts as unchanged, even if it is no complete save.
    const bool unchanged = earlier != before.end() && earlier->second.IsFolder == entry.IsFolder &&
                           earlier->second.Bytes == entry.Bytes;
    if (unchanged) continue;
    // Tested before the save check, so an allowed temporary file is passed over whatever it holds.
    if (name.starts_with(".pagedit-")) {
      if (temporaries == Temporaries::Faults)
        faults.push_back("the temporary file '" + name + "' is left");
    } else if (entry.IsFolder || !IsCompleteSave(folder / name, entry.Bytes, scratch))
      faults.push_back("'" + name + "' is " + (earlier == before.end() ? "new" : "changed") +
                       " and not a complete save (" + std::to_string(entry.Bytes.size()) +
                       " bytes)");
  }
  return faults;
}

}  // namespace pagedit::soak
