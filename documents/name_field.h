// The NAME: bar of the toolbar and its one-line input, which reads its own keys (Esc among
// them) with a blinking underline until Enter or Esc.
#pragma once

#include <cstdint>
#include <string>

#include "editor/editor_state.h"

namespace pagedit {

// How many characters NAME: holds.
inline constexpr std::int16_t NameFieldLength = 20;

// The NAME: command: FileName typed anew, at most NameFieldLength characters; extended keys give
// two.
void EditFileName(EditorState& state);
// Edits text in place at (x, y); the caller passes it empty and draws the result.
void TextField(EditorState& state, std::int16_t x, std::int16_t y, std::int16_t max_length,
               std::string& text);

}  // namespace pagedit
