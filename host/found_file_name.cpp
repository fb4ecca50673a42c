#include "host/found_file_name.h"

#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>

#include "host/file_system.h"

namespace pagedit {
namespace {

char FoldedLetter(char letter) {
  return letter >= 'a' && letter <= 'z' ? static_cast<char>(letter - 'a' + 'A') : letter;
}

bool SameButForCase(const char* entry, const std::string& name) {
  if (std::strlen(entry) != name.size()) return false;
  for (std::size_t index = 0; index < name.size(); ++index)
    if (FoldedLetter(entry[index]) != FoldedLetter(name[index])) return false;
  return true;
}

// The one entry of the folder that matches, or none.
std::optional<std::string> OnlyMatchIn(const std::string& folder, const std::string& name) {
  const std::unique_ptr<DIR, int (*)(DIR*)> listing(file_system::OpenDirectory(folder.c_str()),
                                                    file_system::CloseDirectory);
  if (!listing) return std::nullopt;
  std::optional<std::string> found;
  while (const dirent* entry = file_system::ReadDirectory(listing.get())) {
    if (!SameButForCase(entry->d_name, name)) continue;
    if (found) return std::nullopt;
    found = entry->d_name;
  }
  return found;
}

}  // namespace

std::string FoundFileName(const std::string& host_name) {
  struct stat status {};
  if (host_name.empty() || file_system::LinkStatus(host_name.c_str(), &status) == 0)
    return host_name;
  const std::filesystem::path path(host_name);
  const std::string name = path.filename().string();
  if (name.empty() || name == "." || name == "..") return host_name;
  const std::string folder = path.parent_path().string();
  const std::optional<std::string> found = OnlyMatchIn(folder.empty() ? "." : folder, name);
  if (!found) return host_name;
  return folder.empty() ? *found : (path.parent_path() / *found).string();
}

}  // namespace pagedit
