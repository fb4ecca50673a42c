#include "app/sprite_lookup.h"

#include <filesystem>

#include "documents/document_commands.h"

namespace pagedit {
namespace {

constexpr const char* PictureName = "wk2.bmp";

}  // namespace

std::string FindPointerPicture(const std::string& executable_directory) {
  if (FileExists(PictureName)) return PictureName;
  const std::filesystem::path executable(executable_directory);
  // Beside the executable in a build tree; the installed data directory, also when the
  // install tree has been moved elsewhere.
  const std::filesystem::path candidates[] = {
      executable / PictureName,
      executable / ".." / "share" / "pagedit" / PictureName,
      std::filesystem::path(PAGEDIT_DATA_DIR) / PictureName,
  };
  for (const auto& candidate : candidates)
    if (FileExists(candidate.string())) return candidate.string();
  // Neither exists: the reader reports the missing picture under its own name.
  return PictureName;
}

}  // namespace pagedit
