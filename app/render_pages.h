// pagedit --render: screen files to PNG pictures without the editor, drawn the way LOAD VRN
// draws them, with the same loader and the same PNG writer as the editor.
#pragma once

#include <string>
#include <vector>

namespace pagedit {

struct RenderRequest {
  std::vector<std::string> Pages = {};  // host file names of .vrn or .rpg files
  std::string OutputDirectory = {};     // empty: each picture beside its page; made when missing
  std::string PictureFile = {};         // the one page's picture written here instead
  int Size = 0;                         // the longer side in pixels (0: the screen's own size)
  std::string PaletteFile = {};         // empty: the standard colours
  bool WithFrame = false;               // the editor's frame and toolbar around the page
  bool Force = false;                   // a picture replaces a file that this run did not write
};

// Converts every page it can; a page that fails is reported on standard error by name, with
// the system's reason when it cannot be opened and as damaged when it opens but is no page. A
// picture never replaces a file of its name in any case of its letters ("PICTURE: exists
// (--force replaces it)") unless Force, and never one that this run wrote. Returns 0 when all
// succeeded, 1 otherwise (also when the output folder cannot be made).
int RenderPages(const RenderRequest& request);

}  // namespace pagedit
