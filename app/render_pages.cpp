#include "app/render_pages.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <system_error>

#include "app/page_refusal.h"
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

std::filesystem::path PicturePath(const std::string& page, const std::string& output_directory) {
  std::filesystem::path picture(page);
  picture.replace_extension(".png");
  if (!output_directory.empty()) picture = std::filesystem::path(output_directory) / picture.filename();
  return picture;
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
  if (!WriteScreenPng(screen, PicturePath(page, request.OutputDirectory).string(), error)) {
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
