// What the fault tables look at after each run: the temporary files left in a folder, the
// descriptors the process holds, the signals' actions.
#pragma once

#include <signal.h>

#include <filesystem>
#include <iterator>
#include <set>
#include <string>

namespace pagedit {

inline std::set<std::string> TemporariesIn(const std::filesystem::path& folder) {
  std::set<std::string> names;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error))
    if (entry.path().filename().string().starts_with(".pagedit-"))
      names.insert(entry.path().filename().string());
  return names;
}

inline std::size_t OpenDescriptors() {
  return static_cast<std::size_t>(
      std::distance(std::filesystem::directory_iterator("/proc/self/fd"), {}));
}

// As the test began: the guards of the saves have given them back.
inline bool SignalsAsBefore() {
  struct sigaction action {};
  return sigaction(SIGINT, nullptr, &action) == 0 && action.sa_handler == SIG_DFL;
}

}  // namespace pagedit
