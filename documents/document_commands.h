// The toolbar's document commands NEW, LOAD VRN, L RPG and SAVE VRN, the NAME: field with its
// one-line input, and the test for an existing file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "shell/editor_state.h"

namespace pagedit {

bool FileExists(std::string_view name);
void NewPage(EditorState& state);
// False when the file is missing: the pass then ends early.
bool LoadVrn(EditorState& state);
bool LoadRpg(EditorState& state);
void SaveVrn(EditorState& state);
void EditFileName(EditorState& state);
void TextField(EditorState& state, std::int16_t x, std::int16_t y, std::int16_t max_length, std::string& text);

}  // namespace pagedit
