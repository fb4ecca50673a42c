#include "app/sprite_lookup.h"

#include <filesystem>
#include <system_error>

#include "platform/cp437.h"

namespace pagedit {
namespace {

constexpr const char* PictureName = "wk2.bmp";

bool IsReadableFile(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

// The reader takes code page 437 names; a path that does not survive the round trip is skipped.
bool Cp437Form(const std::string& host_path, std::string& cp437) {
  cp437 = Utf8ToCp437(host_path);
  return Cp437ToUtf8(cp437) == host_path;
}

}  // namespace

std::string FindPointerPicture(const std::string& executable_directory) {
  if (IsReadableFile(PictureName)) return PictureName;
  const std::filesystem::path executable(executable_directory);
  // Beside the executable in a build tree; the installed data directory, also when the
  // install tree has been moved elsewhere.
  const std::filesystem::path candidates[] = {
      executable / PictureName,
      executable / ".." / "share" / "pagedit" / PictureName,
      std::filesystem::path(PAGEDIT_DATA_DIR) / PictureName,
  };
  for (const auto& candidate : candidates) {
    std::string cp437;
    if (IsReadableFile(candidate) && Cp437Form(candidate.string(), cp437)) return cp437;
  }
  // Neither exists: the reader reports the missing picture under its own name.
  return PictureName;
}

}  // namespace pagedit
