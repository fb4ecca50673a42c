#include "app/import_pictures.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "app/converter_files.h"
#include "editor/frame.h"
#include "formats/bmp_reader.h"
#include "formats/screen_file.h"
#include "host/found_file_name.h"
#include "host/host_files.h"
#include "host/terminal_text.h"
#include "loop/hit_tests.h"

namespace pagedit {
namespace {

std::string FaultText(PictureFault fault) {
  switch (fault) {
    case PictureFault::TooLarge:
      return "too large: more than " + std::to_string(LargestDecodedPicture) + " pixels or " +
             std::to_string(LongestDecodedSide) + " on a side";
    case PictureFault::Missing:
    // Both share the text below; for a file that cannot be opened, ReportFailure puts the system's
    // reason in its place.
    case PictureFault::NotAPicture: break;
  }
  return "damaged: not a PNG, JPEG, GIF or BMP picture that can be read";
}

// The page's colours: the palette picture's, if any, with the background number in force.
bool ColourPage(Surface& screen, const ImportRequest& request,
                const std::optional<BmpPicture>& palette) {
  // A palette that was named but could not be read fails here, once for each picture.
  if (!request.PaletteFile.empty() && !palette) {
    ReportFailure(request.PaletteFile, PaletteFault);
    return false;
  }
  if (palette) ApplyPalette(screen, *palette);
  screen.setbkcolor(request.Background);
  return true;
}

void ReportNotWritten(const std::string& page) {
  std::fprintf(stderr, "pagedit: %s: cannot be written\n", TerminalSafe(page).c_str());
}

// --force: the first numbered name, as DOS finds it, that this run did not write and that holds
// a plain file or nothing is saved over. The name written, or nothing when the save failed.
std::optional<std::string> SaveOverFirstNotWritten(Surface& screen,
                                                   const std::filesystem::path& first,
                                                   const WrittenFiles& written) {
  for (int number = 1;; ++number) {
    const std::string page = FoundFileName(NumberedPath(first, number).string());
    if (WrittenInRun(written, page) || LeadsToPlainFileOrNothing(page) == EISDIR) continue;
    if (SaveScreen(screen, page)) return page;
    ReportNotWritten(page);
    return std::nullopt;
  }
}

// The page is written once, then takes the first numbered name that nothing has in any case,
// in one step that another converter running at the same time cannot come between.
std::optional<std::string> SaveUnderFreeName(Surface& screen, const std::filesystem::path& first) {
  ReplacementFile file;
  BeginNewFile(file, first.string());
  WriteScreen(screen, file);
  if (!CompleteReplacement(file)) {
    ReportNotWritten(first.string());
    return std::nullopt;
  }
  for (int number = 1;; ++number) {
    const std::string page = NumberedPath(first, number).string();
    if (!NameFreeInAnyCase(page)) continue;
    switch (ClaimFreeName(file, page)) {
      case NameClaim::Taken: return page;
      case NameClaim::InUse: continue;
      case NameClaim::Failed: ReportNotWritten(page); return std::nullopt;
    }
  }
}

bool ImportPicture(const std::string& picture, const ImportRequest& request,
                   const std::optional<BmpPicture>& palette, PictureDecoder& decoder,
                   WrittenFiles& written) {
  Surface screen;
  if (!ColourPage(screen, request, palette)) return false;
  OpenedPicture opened = OpenDecodedPicture(decoder, picture);
  const ScreenRectangle canvas = CanvasRectangle(screen);
  if (!opened.Rows || !DrawMappedPicture(screen, *opened.Rows, canvas.X1, canvas.Y1)) {
    ReportFailure(picture,
                  FaultText(opened.Rows ? PictureFault::NotAPicture : opened.Fault).c_str());
    return false;
  }
  opened.Rows.reset();  // the decoded picture is let go before the page is written
  ClearBorder(screen, screen.getbkcolor(), SaveBorder);
  const std::filesystem::path first = ConvertedPath(picture, request.OutputDirectory, ".vrn");
  const std::optional<std::string> page = request.Force
                                              ? SaveOverFirstNotWritten(screen, first, written)
                                              : SaveUnderFreeName(screen, first);
  if (!page) return false;
  RememberWritten(written, *page);
  std::printf("%s\n", TerminalSafe(*page).c_str());
  return true;
}

}  // namespace

int ImportPictures(const ImportRequest& request, PictureDecoder& decoder) {
  if (!MakeOutputDirectory(request.OutputDirectory)) return 1;
  const std::optional<BmpPicture> palette =
      request.PaletteFile.empty() ? std::nullopt : ReadPalette(request.PaletteFile);
  bool all_imported = true;
  WrittenFiles written;
  for (const std::string& picture : request.Pictures)
    all_imported = ImportPicture(picture, request, palette, decoder, written) && all_imported;
  return all_imported ? 0 : 1;
}

}  // namespace pagedit
