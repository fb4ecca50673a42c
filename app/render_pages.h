// pagedit --render: screen files to PNG pictures without the editor, drawn the way LOAD VRN
// draws them, with the same loader and the same PNG writer as the editor.
#pragma once

#include <string>
#include <vector>

namespace pagedit {

struct RenderRequest {
  std::vector<std::string> Pages = {};  // host file names of .vrn or .rpg files
  std::string OutputDirectory = {};     // empty: each picture beside its page
  std::string PaletteFile = {};         // empty: the standard colours
  bool WithFrame = false;               // the editor's frame and toolbar around the page
};

// Converts every page it can; a page that fails is reported on standard error by name.
// Returns 0 when all succeeded, 1 otherwise.
int RenderPages(const RenderRequest& request);

}  // namespace pagedit
