// The window's title: the file name with its extension, a mark while the page has unsaved
// changes, the tool and the drawing colour, in UTF-8.
#pragma once

#include <string>

#include "editor/editor_state.h"

namespace pagedit {

std::string WindowTitle(const EditorState& state, bool modified);
// What the first start after a page was kept shows until the first key.
std::string KeptPageTitle();

}  // namespace pagedit
