// The ways a session can end (Esc, Ctrl+Break, SIGTERM, SIGHUP, SIGINT, and a SIGHUP that a
// program started under nohup lives through before a SIGTERM), each with a kept folder that
// holds files of the user's:
// - the page with unsaved changes is kept, and --recover opens it pixel- and colour-exact;
// - a page with nothing unsaved leaves no page of the session in the kept folder;
// - the kept folder gets no file but the session's kept page (and its note), and the user's
//   files there stay as they were.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/soak/page_model.h"

namespace pagedit::soak {

// What the program says on standard error when it keeps a page.
constexpr const char* KeptLine = "pagedit: the unsaved page is kept in ";
// NEW, a load or a drop over unsaved changes keeps the page it draws over, for good.
constexpr const char* DrawnOverLine = "pagedit: the unsaved page drawn over is kept in ";

struct EndingRun {
  std::filesystem::path Program, Session;  // Session/given holds the folder the session starts in
  std::string Script;                      // the session, settled, without its end
  std::string OpenedPage;                  // the page it opens in its folder; empty: none
  ModelEnd Expected;                       // the page as the same script leaves it in this process
  int TimeoutSeconds = 30;
};

// In some sessions, by chances of their own, a second pagedit recovers the page the first keeps,
// with --recover FILE, while the first still runs: the lines after the settled session that let
// the first keep its page and then wait for the second; empty in the others. The second must
// say that it keeps a copy, leave the first's pair as it was, and end in a way of its own; then
// each program's unsaved page is kept and --recover of each gives it back exactly.
std::string SecondSessionLines(std::uint64_t seed);

// The ending is chosen by the seed, so that consecutive seeds take every way of ending.
std::vector<std::string> EndingFaults(const EndingRun& run, std::uint64_t seed);

}  // namespace pagedit::soak
