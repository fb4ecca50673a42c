/*
 * Loads each page into its own Surface and writes it as a PNG. RenderPages makes the folder and
 * reads the palette before the loop; RenderPage then sets the colours, loads, adds the frame if
 * asked and writes, stopping at the first step that fails.
 */
#include "app/render_pages.h"

#include <cstdio>
#include <optional>

#include "app/converter_files.h"
#include "editor/frame.h"
#include "formats/bmp_reader.h"
#include "formats/png_writer.h"
#include "formats/screen_file.h"
#include "host/terminal_text.h"

namespace pagedit {
namespace {

std::filesystem::path PicturePath(const std::string& page, const RenderRequest& request) {
  // A named picture file wins over the folder. The command line allows it for one page only, as
  // several pages would share this path.
  if (!request.PictureFile.empty()) return request.PictureFile;
  return ConvertedPath(page, request.OutputDirectory, ".png");
}

bool WritePicture(const Surface& screen, const std::string& path, int size, std::string& error) {
  return size == 0 ? WriteScreenPng(screen, path, error)
                   : WriteScaledScreenPng(screen, size, path, error);
}

// palette: the picture read from the request's palette file, if it names one.
bool RenderPage(const std::string& page, const RenderRequest& request,
                const std::optional<BmpPicture>& palette) {
  Surface screen;
  // palette is empty both when none was named and when it was refused; the file name tells the two
  // apart.
  if (!request.PaletteFile.empty() && !palette) {
    ReportFailure(request.PaletteFile, PaletteFault);
    return false;
  }
  if (palette) ApplyPalette(screen, *palette);
  if (!LoadScreen(screen, page)) {
    ReportFailure(page, "damaged: not a screen file");
    return false;
  }
  // Drawn after loading, so that it goes over the loaded page.
  if (request.WithFrame) DrawFrame(screen, HomeFrame);
  std::string error;
  if (!WritePicture(screen, PicturePath(page, request).string(), request.Size, error)) {
    std::fprintf(stderr, "pagedit: %s\n", TerminalSafe(error).c_str());
    return false;
  }
  return true;
}

}  // namespace

int RenderPages(const RenderRequest& request) {
  if (!MakeOutputDirectory(request.OutputDirectory)) return 1;
  // The palette file is the same for every page: read once.
  const std::optional<BmpPicture> palette =
      request.PaletteFile.empty() ? std::nullopt : ReadPalette(request.PaletteFile);
  bool all_rendered = true;
  // RenderPage is called before the earlier result is looked at, so one bad page does not stop the
  // rest.
  for (const std::string& page : request.Pages)
    all_rendered = RenderPage(page, request, palette) && all_rendered;
  return all_rendered ? 0 : 1;
}

}  // namespace pagedit
