#include "host/found_file_name.h"

#include <cstring>
#include <filesystem>
#include <vector>

#include "host/folders.h"

namespace pagedit {
namespace {

// Bytes of UTF-8 letters beyond ASCII pass unchanged, so "é" and "É" stay different.
char FoldedLetter(char letter) {
  return letter >= 'a' && letter <= 'z' ? static_cast<char>(letter - 'a' + 'A') : letter;
}

bool SameButForCase(const char* entry, const std::string& name) {
  if (std::strlen(entry) != name.size()) return false;
  for (std::size_t index = 0; index < name.size(); ++index)
    if (FoldedLetter(entry[index]) != FoldedLetter(name[index])) return false;
  return true;
}

// The entries of the folder that match, the first two at most: one is the file, two are too
// many to choose from.
std::vector<std::string> MatchesIn(const std::string& folder, const std::string& name) {
  std::vector<std::string> matches;
  ForEachEntry(folder, [&](int, const char* entry) {
    if (SameButForCase(entry, name) && matches.size() < 2) matches.emplace_back(entry);
  });
  return matches;
}

// The name's entries in its folder in any case, when the name itself is none; nothing for a
// name that stands for its folder.
std::vector<std::string> CaseTwins(const std::filesystem::path& path) {
  const std::string name = path.filename().string();
  if (name.empty() || name == "." || name == "..") return {};
  return MatchesIn(path.parent_path().string(), name);
}

}  // namespace

std::string FoundFileName(const std::string& host_name) {
  if (host_name.empty() || NameStands(host_name)) return host_name;
  const std::filesystem::path path(host_name);
  const std::vector<std::string> twins = CaseTwins(path);
  if (twins.size() != 1) return host_name;
  return (path.parent_path() / twins.front()).string();
}

bool NameFreeInAnyCase(const std::string& host_name) {
  return !NameStands(host_name) && CaseTwins(host_name).empty();
}

}  // namespace pagedit
