// The text of the page to and from the clipboard, between passes: a copy reads the last copied
// block, or the whole page when no block was copied; a paste types its text at the cursor.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "editor/editor_state.h"

namespace pagedit {

// page_rows: the page without the Pointer and the grid lines shown, as the session keeps it.
std::string CopiedText(const EditorState& state, std::span<const std::uint8_t> page_rows);
void PasteTextAtCursor(EditorState& state, const std::string& utf8);

}  // namespace pagedit
