#include "host/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "host/host_files.h"

namespace pagedit {
namespace {

constexpr const char* NotPlainFile = "not a plain file";

bool IsPlainFile(int descriptor) {
  struct stat status {};
  return fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode);
}

// A name that stands for something other than a plain file is refused before it is opened, so
// that no device is opened at all; the open cannot wait on a FIFO, and what it opened decides,
// in case the name changed in between. Emptied only once it is known to be a plain file.
std::FILE* OpenPlainFile(const std::string& path, const char*& reason) {
  struct stat status {};
  if (stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) {
    reason = NotPlainFile;
    return nullptr;
  }
  const int descriptor =
      open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
  if (descriptor < 0) {
    reason = std::strerror(errno);
    return nullptr;
  }
  if (!IsPlainFile(descriptor)) {
    close(descriptor);
    reason = NotPlainFile;
    return nullptr;
  }
  std::FILE* file = ftruncate(descriptor, 0) == 0 ? fdopen(descriptor, "wb") : nullptr;
  if (!file) {
    reason = std::strerror(errno);
    close(descriptor);
  }
  return file;
}

void RemovePartialFile(const std::string& path) {
  std::error_code error;
  const std::filesystem::path target = std::filesystem::canonical(path, error);
  if (!error && std::filesystem::is_regular_file(target, error))
    std::filesystem::remove(target, error);
}

// Where the temporary file was given its name, or why not.
WholeFileOutcome PutInPlace(ReplacementFile& file, const std::string& path, OutputName name) {
  if (name == OutputName::Replaces)
    return PutReplacementInPlace(file) ? WholeFileOutcome::Written : WholeFileOutcome::Failed;
  switch (ClaimFreeName(file, path)) {
    case NameClaim::Taken: return WholeFileOutcome::Written;
    case NameClaim::InUse: AbandonReplacement(file); return WholeFileOutcome::NameInUse;
    case NameClaim::Failed: break;
  }
  return WholeFileOutcome::Failed;
}

}  // namespace

WholeFileOutcome WriteWholeFile(const std::string& path, OutputName name,
                                const std::function<bool(std::FILE*)>& write, std::string& error) {
  ReplacementFile file;
  if (name == OutputName::Replaces)
    BeginReplacement(file, path);
  else
    BeginNewFile(file, path);
  WriteThroughStream(file, write);
  const WholeFileOutcome outcome =
      CompleteReplacement(file) ? PutInPlace(file, path, name) : WholeFileOutcome::Failed;
  if (outcome == WholeFileOutcome::Failed)
    error = path + ": " +
            (file.Error != 0 ? std::strerror(file.Error) : "the file could not be written");
  return outcome;
}

bool WriteOutputFile(const std::string& path, const std::function<bool(std::FILE*)>& write,
                     std::string& error) {
  const char* refusal = nullptr;
  std::FILE* file = OpenPlainFile(path, refusal);
  if (!file) {
    error = path + ": " + refusal;
    return false;
  }
  errno = 0;
  const bool written = write(file) && std::fflush(file) == 0;
  const int write_error = errno;
  const bool closed = std::fclose(file) == 0;
  if (written && closed) return true;
  const int reason = !written ? write_error : errno;
  error = path + ": " + (reason != 0 ? std::strerror(reason) : "the file could not be written");
  RemovePartialFile(path);
  return false;
}

}  // namespace pagedit
