// File names as the editor holds them (code page 437 bytes) turned into the names the host
// operating system opens.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pagedit {

// The host's name of a file: the UTF-8 form of the bytes. No name at all for one that no file
// can have (empty, or holding a 0 byte); callers treat that as a file that cannot be opened.
std::optional<std::string> HostFileName(std::string_view cp437_name);

}  // namespace pagedit
