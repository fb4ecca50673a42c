// A session run as a process and killed (SIGKILL, as kill -9) at one of the system calls by which
// saving and keeping change files, by strace's tampering: which call, and which of its calls,
// drawn from the seed by chances of their own. Then:
// - every user file is as it was or a complete save; a temporary file the kill left is allowed,
//   and the next save into the folder removes it;
// - pagedit --recover in the kept folder opens the whole kept page written last, or says there is
//   none when there is none: never a torn pair, never a crash; and its start tidies away what
//   the kill left in the kept folder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace pagedit::soak {

// strace, when it is there and may trace here; empty, with the reason, when not.
std::filesystem::path FindTracer(std::string& why_not);

struct KilledRun {
  std::filesystem::path Program, Tracer;
  std::filesystem::path Session, Folder;  // Folder: a copy of the one the session starts in
  std::string Script;                     // its path from Folder
  std::string OpenedPage;                 // the page it opens in Folder; empty: none
  bool SendsBreak = false;                // then exit code 255 is an end of its own too
  int TimeoutSeconds = 30;
};

std::vector<std::string> KilledRunFaults(const KilledRun& run, std::uint64_t seed);

}  // namespace pagedit::soak
