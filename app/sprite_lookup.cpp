#include "app/sprite_lookup.h"

#include <filesystem>

#include "documents/document_commands.h"
#include "platform/cp437.h"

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
  // The reader takes code page 437 names; a path without that form is passed over.
  for (const auto& candidate : candidates) {
    const auto cp437 = Utf8ToCp437Exactly(candidate.string());
    if (cp437 && FileExists(*cp437)) return *cp437;
  }
  // Neither exists: the reader reports the missing picture under its own name.
  return PictureName;
}

}  // namespace pagedit
