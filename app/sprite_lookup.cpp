#include "app/sprite_lookup.h"

#include <filesystem>

#include "documents/document_commands.h"
#include "host/found_file_name.h"
#include "loop/startup.h"

namespace pagedit {

std::string FindPointerPicture(const std::string& executable_directory) {
  // The user's own, in the page's folder, where a copy from a DOS disk names it WK2.BMP.
  std::string here = FoundFileName(std::string(PointerPictureName));
  if (FileExists(here)) return here;
  const std::filesystem::path executable(executable_directory);
  // Beside the executable in a build tree; the installed data directory, also when the
  // install tree has been moved elsewhere.
  const std::filesystem::path candidates[] = {
      executable / PointerPictureName,
      executable / ".." / "share" / "pagedit" / PointerPictureName,
      std::filesystem::path(PAGEDIT_DATA_DIR) / PointerPictureName,
  };
  for (const auto& candidate : candidates)
    if (FileExists(candidate.string())) return candidate.string();
  // Neither exists: the reader reports the missing picture under its own name.
  return std::string(PointerPictureName);
}

}  // namespace pagedit
