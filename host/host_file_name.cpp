/*
 * Checks, converts and takes apart file names as text alone, without looking at the disk.
 */
#include "host/host_file_name.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "pc/cp437.h"

namespace pagedit {

bool PossibleFileName(std::string_view host_name) {
  return !host_name.empty() && host_name.find('\0') == std::string_view::npos;
}

// The conversion keeps the 0 byte a 0 byte, so the name is checked in either form.
std::optional<std::string> HostFileName(std::string_view cp437_name) {
  if (!PossibleFileName(cp437_name)) return std::nullopt;
  return Cp437ToUtf8(cp437_name);
}

std::string ShownFileName(std::string_view host_path) {
  return Utf8ToCp437Shown(std::filesystem::path(host_path).filename().string());
}

std::string LowerCaseExtension(const std::string& host_path) {
  // Only the last dot counts: "a.tar.GZ" gives ".gz", while "README" and ".bmp" give an empty
  // string.
  std::string extension = std::filesystem::path(host_path).extension().string();
  // Taken as unsigned char because tolower is undefined for the negative values a plain char may
  // hold.
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char letter) { return static_cast<char>(std::tolower(letter)); });
  return extension;
}

}  // namespace pagedit
