// What a session did to its folder: every file is as it was, or is a complete save. A save is
// complete when the page it holds, loaded and saved again, gives the same bytes.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace pagedit::soak {

struct FolderEntry {
  bool IsFolder = false;
  std::string Bytes;
  bool operator==(const FolderEntry&) const = default;
};
using FolderSnapshot = std::map<std::string, FolderEntry>;

FolderSnapshot TakeSnapshot(const std::filesystem::path& folder);

// One line for each file that is not as it should be; scratch is a folder for the re-save.
std::vector<std::string> FolderFaults(const FolderSnapshot& before,
                                      const std::filesystem::path& folder,
                                      const std::filesystem::path& scratch);

}  // namespace pagedit::soak
