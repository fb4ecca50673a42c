#include "host/output_file.h"

#include <cerrno>
#include <cstring>

#include "host/file_system.h"
#include "host/host_files.h"

namespace pagedit {
namespace {

constexpr const char* NotPlainFile = "not a plain file";

// The stream's bytes and its close go through the host's seam like every other file call.
struct OutputDescriptor {
  int Descriptor = -1;
};

// What was written, short of count (0 at worst, never -1, which the stream would count as
// bytes) with errno when a write failed.
ssize_t WriteAll(void* cookie, const char* bytes, std::size_t count) {
  const int descriptor = static_cast<OutputDescriptor*>(cookie)->Descriptor;
  std::size_t done = 0;
  while (done < count) {
    const ssize_t written = file_system::Write(descriptor, bytes + done, count - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      if (written == 0) errno = ENOSPC;
      break;
    }
    done += static_cast<std::size_t>(written);
  }
  return static_cast<ssize_t>(done);
}

int CloseDescriptor(void* cookie) {
  return file_system::Close(static_cast<OutputDescriptor*>(cookie)->Descriptor);
}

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
std::FILE* OpenPlainFile(const std::string& path, OutputDescriptor& opened, const char*& reason) {
  struct stat status {};
  if (file_system::Status(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) {
    reason = NotPlainFile;
    return nullptr;
  }
  opened.Descriptor =
      file_system::Open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
  if (opened.Descriptor < 0) {
    reason = std::strerror(errno);
    return nullptr;
  }
  reason = NotPlainFileReason(opened.Descriptor);
  std::FILE* file =
      reason ? nullptr : fopencookie(&opened, "wb", {nullptr, WriteAll, nullptr, CloseDescriptor});
  if (!file) {
    if (!reason) reason = std::strerror(errno);
    file_system::Close(opened.Descriptor);
    return nullptr;
  }
  if (file_system::Truncate(opened.Descriptor, 0) != 0) {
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

}  // namespace

bool WriteOutputFile(const std::string& path, const std::function<bool(std::FILE*)>& write,
                     std::string& error) {
  const char* refusal = nullptr;
  OutputDescriptor opened;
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
