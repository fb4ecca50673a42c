// The NAME: bar of the toolbar and its one-line input, which reads its own keys (Esc among
// them) with a blinking underline until Enter or Esc.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "editor/editor_state.h"

namespace pagedit {

// How many characters NAME: holds.
inline constexpr std::int16_t NameFieldLength = 20;

// The NAME: value that names the file of this base name (the host's, without its extension):
// every character one NAME: can type, no more than it holds, and the same name given back.
// Nothing for a name NAME: cannot give.
std::optional<std::string> NameFieldValueFor(std::string_view host_base_name);
// The name NAME: can hold nearest to a base name it cannot give exactly: each character as near as
// code page 437 comes (ő as ô), cut to what NAME: holds; never empty.
std::string NearestNameFieldValue(std::string_view host_base_name);

// The NAME: command: FileName typed anew, at most NameFieldLength characters; extended keys give
// two.
void EditFileName(EditorState& state);
// Edits text in place at (x, y); the caller passes it empty and draws the result.
void TextField(EditorState& state, std::int16_t x, std::int16_t y, std::int16_t max_length,
               std::string& text);

}  // namespace pagedit
