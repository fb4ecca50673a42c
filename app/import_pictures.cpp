/*
 * Makes one saved page from each picture. ImportPictures prepares the folder and the palette once,
 * then ImportPicture takes each picture through a fresh Surface: colours, decoding, drawing,
 * border, saving. A failure is reported where it happens and ends that picture only.
 */
#include "app/import_pictures.h"

#include <cstdio>
#include <optional>
#include <string>

#include "app/converter_files.h"
#include "editor/frame.h"
#include "formats/bmp_reader.h"
#include "formats/screen_file.h"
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

bool ImportPicture(const std::string& picture, const ImportRequest& request,
                   const std::optional<BmpPicture>& palette, PictureDecoder& decoder) {
  Surface screen;
  if (!ColourPage(screen, request, palette)) return false;
  OpenedPicture opened = OpenDecodedPicture(decoder, picture);
  const ScreenRectangle canvas = CanvasRectangle(screen);
  // Rows is tested first, so it is dereferenced only when it is there. If the drawing then fails,
  // the message uses NotAPicture instead of opened.Fault.
  if (!opened.Rows || !DrawMappedPicture(screen, *opened.Rows, canvas.X1, canvas.Y1)) {
    ReportFailure(picture,
                  FaultText(opened.Rows ? PictureFault::NotAPicture : opened.Fault).c_str());
    return false;
  }
  opened.Rows.reset();  // the decoded picture is let go before the page is written
  ClearBorder(screen, screen.getbkcolor(), SaveBorder);
  const std::string page = ConvertedPath(picture, request.OutputDirectory, ".vrn").string();
  if (!SaveScreen(screen, page)) {
    std::fprintf(stderr, "pagedit: %s: cannot be written\n", TerminalSafe(page).c_str());
    return false;
  }
  return true;
}

}  // namespace

int ImportPictures(const ImportRequest& request, PictureDecoder& decoder) {
  if (!MakeOutputDirectory(request.OutputDirectory)) return 1;
  const std::optional<BmpPicture> palette =
      request.PaletteFile.empty() ? std::nullopt : ReadPalette(request.PaletteFile);
  bool all_imported = true;
  // The call stands to the left of &&, so a picture is still tried after an earlier one has
  // failed.
  for (const std::string& picture : request.Pictures)
    all_imported = ImportPicture(picture, request, palette, decoder) && all_imported;
  return all_imported ? 0 : 1;
}

}  // namespace pagedit
