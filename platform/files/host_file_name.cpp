/*
 * Rejects impossible names before converting the rest to UTF-8.
 */
#include "platform/files/host_file_name.h"

#include "platform/cp437.h"

namespace pagedit {

std::optional<std::string> HostFileName(std::string_view cp437_name) {
  // C calls would end the name at an embedded 0 byte.
  if (cp437_name.empty() || cp437_name.find('\0') != std::string_view::npos) return std::nullopt;
  return Cp437ToUtf8(cp437_name);
}

}  // namespace pagedit
