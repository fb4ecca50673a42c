// File names: the file layer opens the host's names as they are (bytes, UTF-8 on today's
// systems); the names the editor types and holds are code page 437 bytes and are turned into
// the host's name once, where a file name is built from them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pagedit {

// False for a name that no file can have (empty, or holding a 0 byte); callers treat that as a
// file that cannot be opened.
bool PossibleFileName(std::string_view host_name);

// The host's name of a file named in code page 437 bytes: the UTF-8 form of the bytes. No name
// at all for one that no file can have.
std::optional<std::string> HostFileName(std::string_view cp437_name);

// How a message names the file of a host path: its own name without the folders, in code page
// 437 bytes, '?' for each character the code page cannot draw.
std::string ShownFileName(std::string_view host_path);

// The extension of a host path with its dot, in lower case: ".bmp" for "Photo.BMP".
std::string LowerCaseExtension(const std::string& host_path);

}  // namespace pagedit
