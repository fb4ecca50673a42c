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

// The file's bytes; empty when it is not there or cannot be read.
std::string ReadBytes(const std::filesystem::path& path);
// Its lines, without their ends.
std::vector<std::string> ReadLines(const std::filesystem::path& path);

// The working directory for the length of one run, given back even when another program
// removed it meanwhile.
class InFolder {
 public:
  explicit InFolder(const std::filesystem::path& folder);
  ~InFolder();
  InFolder(const InFolder&) = delete;
  InFolder& operator=(const InFolder&) = delete;

 private:
  int before_;
};

// Whether the page in the file, named and saved as SAVE VRN saves it, is complete; scratch is a
// folder for the re-save.
bool IsCompleteSave(const std::filesystem::path& path, const std::string& bytes,
                    const std::filesystem::path& scratch);

// A program killed in a save may leave its temporary file, for the next save to remove.
enum class Temporaries { Faults, Allowed };

// One line for each file that is not as it should be; scratch is a folder for the re-save.
std::vector<std::string> FolderFaults(const FolderSnapshot& before,
                                      const std::filesystem::path& folder,
                                      const std::filesystem::path& scratch,
                                      Temporaries temporaries = Temporaries::Faults);

}  // namespace pagedit::soak
