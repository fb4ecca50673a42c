// The page named on the command line, opened after the start-up in the current folder (the
// page's own by then): drawn as LOAD VRN, or L RPG for a .rpg, draws it onto the start-up page,
// with NAME: holding its base name. The file is found under its name in any case of its
// letters, as DOS finds it. A file that is not there yet starts a new page of that name; one that
// cannot be read as a screen file gets the damaged page's message.
#pragma once

#include <string>

#include "editor/editor_state.h"

namespace pagedit {

// Returns the extension of the file the page now stands for, ".vrn" or ".rpg".
std::string OpenPage(EditorState& state, const std::string& given_name);

}  // namespace pagedit
