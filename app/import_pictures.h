// pagedit --import: pictures to screen files without the editor, the converter the other way
// from --render. Each picture is laid on a NEW page with its top-left pixel at the canvas's
// top-left corner, mapped onto the page's 16 colours as a stamp maps it, and the page is saved
// as SAVE VRN saves it.
#pragma once

#include <string>
#include <vector>

#include "formats/decoded_picture.h"

namespace pagedit {

struct ImportRequest {
  std::vector<std::string> Pictures = {};  // host file names of PNG, JPEG, GIF or BMP pictures
  std::string OutputDirectory = {};        // empty: each page beside its picture; made when missing
  std::string PaletteFile =
      {};              // a 16-colour BMP whose colours the pages take; empty: the standard colours
  int Background = 0;  // the background number the pages are saved with, 0..15
  bool Force = false;  // a page replaces a file of its name that this run did not write
};

// Converts every picture it can; one that fails is reported on standard error by name, with
// the system's reason when it cannot be opened, or as too large, or as no picture. A page takes
// the first of NAME.vrn, NAME-2.vrn, ... that nothing has in any case of its letters (with
// Force, that this run did not write and that is no folder), and its name is printed on
// standard output, one line each. Returns 0 when all succeeded, 1 otherwise (also when the
// output folder cannot be made).
int ImportPictures(const ImportRequest& request, PictureDecoder& decoder);

}  // namespace pagedit
