#include "app/render_pages.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

#include "app/converter_files.h"
#include "editor/frame.h"
#include "formats/bmp_reader.h"
#include "formats/png_writer.h"
#include "formats/screen_file.h"
#include "host/found_file_name.h"
#include "host/host_files.h"
#include "host/output_file.h"
#include "host/terminal_text.h"

namespace pagedit {
namespace {

constexpr const char* ExistsRefusal = "exists (--force replaces it)";

std::filesystem::path PicturePath(const std::string& page, const RenderRequest& request) {
  // A named picture file wins over the folder. The command line allows it for one page only, as
  // several pages would share this path.
  if (!request.PictureFile.empty()) return request.PictureFile;
  return ConvertedPath(page, request.OutputDirectory, ".png");
}

// Why the picture may not be written under the name (nothing when it may): a file this run
// wrote, something that is no file, or, without --force, any file of the name in any case.
std::optional<std::string> Refusal(const std::string& asked, const std::string& path,
                                   const RenderRequest& request, const WrittenFiles& written) {
  if (WrittenInRun(written, path)) return "written already by this run";
  if (const int error = LeadsToPlainFileOrNothing(path))
    return error == EISDIR ? "not a plain file" : std::strerror(error);
  if (!request.Force && !NameFreeInAnyCase(asked)) return ExistsRefusal;
  return std::nullopt;
}

// "pagedit: PICTURE: REASON"; false.
bool Refuse(const std::string& path, const std::string& reason) {
  std::fprintf(stderr, "pagedit: %s: %s\n", TerminalSafe(path).c_str(), reason.c_str());
  return false;
}

bool WritePicture(const Surface& screen, const std::string& page, const RenderRequest& request,
                  WrittenFiles& written) {
  // As DOS finds names: --force replaces A.PNG for a.png instead of writing a twin beside it.
  const std::string asked = PicturePath(page, request).string();
  const std::string path = FoundFileName(asked);
  if (const auto refusal = Refusal(asked, path, request, written)) return Refuse(path, *refusal);
  std::string error;
  const OutputName name = request.Force ? OutputName::Replaces : OutputName::OnlyWhenFree;
  switch (WriteWholeFile(path, name, ScreenPngWriter(screen, request.Size), error)) {
    case WholeFileOutcome::Written: RememberWritten(written, path); return true;
    case WholeFileOutcome::NameInUse: return Refuse(path, ExistsRefusal);
    case WholeFileOutcome::Failed: break;
  }
  std::fprintf(stderr, "pagedit: %s\n", TerminalSafe(error).c_str());
  return false;
}

// palette: the picture read from the request's palette file, if it names one.
bool RenderPage(const std::string& page, const RenderRequest& request,
                const std::optional<BmpPicture>& palette, WrittenFiles& written) {
  Surface screen;
  if (!request.PaletteFile.empty() && !palette) {
    ReportFailure(request.PaletteFile, PaletteFault);
    return false;
  }
  if (palette) ApplyPalette(screen, *palette);
  if (!LoadScreen(screen, page)) {
    ReportFailure(page, "damaged: not a screen file");
    return false;
  }
  if (request.WithFrame) DrawFrame(screen, HomeFrame);
  return WritePicture(screen, page, request, written);
}

}  // namespace

int RenderPages(const RenderRequest& request) {
  if (!MakeOutputDirectory(request.OutputDirectory)) return 1;
  // The palette file is the same for every page: read once.
  const std::optional<BmpPicture> palette =
      request.PaletteFile.empty() ? std::nullopt : ReadPalette(request.PaletteFile);
  bool all_rendered = true;
  WrittenFiles written;
  for (const std::string& page : request.Pages)
    all_rendered = RenderPage(page, request, palette, written) && all_rendered;
  return all_rendered ? 0 : 1;
}

}  // namespace pagedit
