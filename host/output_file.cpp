#include "host/output_file.h"

#include <cerrno>
#include <cstring>

#include "host/file_system.h"
#include "host/host_files.h"

namespace pagedit {
namespace {

constexpr const char* NotPlainFile = "not a plain file";

// Why the descriptor is not of a plain file, or nothing.
const char* NotPlainFileReason(int descriptor) {
  struct stat status {};
  if (file_system::DescriptorStatus(descriptor, &status) != 0) return std::strerror(errno);
  return S_ISREG(status.st_mode) ? nullptr : NotPlainFile;
}

// A name that stands for something other than a plain file is refused before it is opened, so
// that no device is opened at all; the open cannot wait on a FIFO, and what it opened decides,
// in case the name changed in between. Emptied only once everything else is ready, so that a
// file that could not be opened is as it was.
std::FILE* OpenPlainFile(const std::string& path, int& opened, const char*& reason) {
  struct stat status {};
  if (file_system::Status(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) {
    reason = NotPlainFile;
    return nullptr;
  }
  opened =
      file_system::Open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
  if (opened < 0) {
    reason = std::strerror(errno);
    return nullptr;
  }
  reason = NotPlainFileReason(opened);
  std::FILE* file = reason ? nullptr : file_system::OpenStream(opened);
  if (!file) {
    if (!reason) reason = std::strerror(errno);
    file_system::Close(opened);
    return nullptr;
  }
  if (file_system::Truncate(opened, 0) != 0) {
    reason = std::strerror(errno);
    std::fclose(file);
    return nullptr;
  }
  return file;
}

void RemovePartialFile(std::string path) {
  struct stat status {};
  if (FollowLinks(path) == 0 && file_system::LinkStatus(path.c_str(), &status) == 0 &&
      S_ISREG(status.st_mode))
    file_system::Unlink(path.c_str());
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
  int opened = -1;
  std::FILE* file = OpenPlainFile(path, opened, refusal);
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
