// The window's title: the name of the file SAVE VRN saves to, as the folder has it, a mark while
// the page has unsaved changes, the tool and the drawing colour, in UTF-8.
#pragma once

#include <cstdint>
#include <string>

#include "editor/editor_state.h"

namespace pagedit {

std::string WindowTitle(const EditorState& state, bool modified);

// What the title shows, so that it is built again only when some of it changed.
struct TitleContent {
  std::string FileName;
  bool Modified = false;
  std::int16_t PictureMode = 0, ToolMode = 0, DrawColour = 0;
  bool KeptNote = false;
  bool Shows(const EditorState& state, bool modified, bool kept_note) const;
};
TitleContent TitleContentOf(const EditorState& state, bool modified, bool kept_note);
// What the first start after a page was kept shows until the first key: the note in place of
// the tool and colour, beside the file and its mark.
std::string KeptPageTitle(const EditorState& state, bool modified);

}  // namespace pagedit
