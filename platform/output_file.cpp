/*
 * Runs the caller's writer on a freshly truncated file and reports success only after flush and
 * close succeed too; otherwise it composes the message and removes the partial output.
 */
#include "platform/output_file.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace pagedit {
namespace {

void RemovePartialFile(const std::string& path) {
  std::error_code error;
  // Resolves links, so the file written is removed, while a device such as /dev/null stays.
  const std::filesystem::path target = std::filesystem::canonical(path, error);
  if (!error && std::filesystem::is_regular_file(target, error)) std::filesystem::remove(target, error);
}

}  // namespace

bool WriteOutputFile(const std::string& path, const std::function<bool(std::FILE*)>& write, std::string& error) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) {
    error = path + ": " + std::strerror(errno);
    return false;
  }
  // A writer failing without setting errno then gets the general message.
  errno = 0;
  const bool written = write(file) && std::fflush(file) == 0;
  // Saved now because fclose may change errno.
  const int write_error = errno;
  const bool closed = std::fclose(file) == 0;
  if (written && closed) return true;
  const int reason = !written ? write_error : errno;
  error = path + ": " + (reason != 0 ? std::strerror(reason) : "the file could not be written");
  RemovePartialFile(path);
  return false;
}

}  // namespace pagedit
