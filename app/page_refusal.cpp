#include "app/page_refusal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

#include "host/terminal_text.h"

namespace pagedit {
namespace {

// Nothing when the file opens as a plain file, so that what is wrong is its contents.
std::optional<std::string> WhyNotOpened(const std::string& file) {
  const int descriptor = open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) return std::strerror(errno);
  struct stat status {};
  const bool has_status = fstat(descriptor, &status) == 0;
  close(descriptor);
  if (has_status && S_ISDIR(status.st_mode)) return std::strerror(EISDIR);
  if (has_status && !S_ISREG(status.st_mode)) return "not a plain file";
  return std::nullopt;
}

}  // namespace

void ReportFailure(const std::string& file, const char* contents_fault) {
  const std::optional<std::string> reason = WhyNotOpened(file);
  std::fprintf(stderr, "pagedit: %s: %s\n", TerminalSafe(file).c_str(), reason ? reason->c_str() : contents_fault);
}

}  // namespace pagedit
