#include "app/render_pages.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>

#include "editor/frame.h"
#include "formats/bmp_reader.h"
#include "formats/png_writer.h"
#include "formats/screen_file.h"
#include "host/terminal_text.h"

namespace pagedit {
namespace {

// The colours of a 4-bit picture that the reader accepts, from its header and palette alone:
// its rows are never read. Nothing when it is refused.
std::optional<BmpPicture> ReadPalette(const std::string& picture) {
  FileSource source(picture);
  return ParseBmp(source).Picture;
}

std::filesystem::path PicturePath(const std::string& page, const RenderRequest& request) {
  if (!request.PictureFile.empty()) return request.PictureFile;
  std::filesystem::path picture(page);
  picture.replace_extension(".png");
  if (!request.OutputDirectory.empty()) picture = std::filesystem::path(request.OutputDirectory) / picture.filename();
  return picture;
}

bool WritePicture(const Surface& screen, const std::string& path, int size, std::string& error) {
  return size == 0 ? WriteScreenPng(screen, path, error) : WriteScaledScreenPng(screen, size, path, error);
}

// Why a file that could not be used cannot even be opened, in the system's own words; nothing
// when it opens, so that what is wrong is its contents.
std::optional<std::string> WhyNotOpened(const std::string& file) {
  const int descriptor = open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) return std::strerror(errno);
  struct stat status {};
  const bool has_status = fstat(descriptor, &status) == 0;
  close(descriptor);
  if (has_status && S_ISDIR(status.st_mode)) return std::strerror(EISDIR);
  if (has_status && !S_ISREG(status.st_mode)) return "not a plain file";
  return std::nullopt;
}

void ReportFailure(const std::string& file, const char* contents_fault) {
  const std::optional<std::string> reason = WhyNotOpened(file);
  std::fprintf(stderr, "pagedit: %s: %s\n", TerminalSafe(file).c_str(), reason ? reason->c_str() : contents_fault);
}

// palette: the picture read from the request's palette file, if it names one.
bool RenderPage(const std::string& page, const RenderRequest& request, const std::optional<BmpPicture>& palette) {
  Surface screen;
  if (!request.PaletteFile.empty() && !palette) {
    ReportFailure(request.PaletteFile, "not a 16-colour picture that can be drawn");
    return false;
  }
  if (palette) ApplyPalette(screen, *palette);
  if (!LoadScreen(screen, page)) {
    ReportFailure(page, "damaged: not a screen file");
    return false;
  }
  if (request.WithFrame) DrawFrame(screen, HomeFrame);
  std::string error;
  if (!WritePicture(screen, PicturePath(page, request).string(), request.Size, error)) {
    std::fprintf(stderr, "pagedit: %s\n", TerminalSafe(error).c_str());
    return false;
  }
  return true;
}

// The folder and any folders above it that are missing; false, said why, when it cannot be.
bool MakeOutputDirectory(const std::string& directory) {
  std::error_code error;
  if (directory.empty() || std::filesystem::is_directory(directory, error)) return true;
  std::filesystem::create_directories(directory, error);
  if (!error) return true;
  std::fprintf(stderr, "pagedit: %s: %s\n", TerminalSafe(directory).c_str(), error.message().c_str());
  return false;
}

}  // namespace

int RenderPages(const RenderRequest& request) {
  if (!MakeOutputDirectory(request.OutputDirectory)) return 1;
  // The palette file is the same for every page: read once.
  const std::optional<BmpPicture> palette =
      request.PaletteFile.empty() ? std::nullopt : ReadPalette(request.PaletteFile);
  bool all_rendered = true;
  for (const std::string& page : request.Pages) all_rendered = RenderPage(page, request, palette) && all_rendered;
  return all_rendered ? 0 : 1;
}

}  // namespace pagedit
