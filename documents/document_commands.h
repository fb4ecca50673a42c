// The toolbar's document commands NEW, LOAD VRN, L RPG and SAVE VRN, and the test for an
// existing file. The NAME: field has a file of its own.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "documents/name_field.h"
#include "shell/editor_state.h"

namespace pagedit {

// True when the file can be opened for reading and is a plain file (not a directory, a pipe
// or a device); never opens for writing.
bool FileExists(std::string_view name);
void NewPage(EditorState& state);
// False when the file is missing: the pass then ends early. A file that is there but cannot
// be loaded leaves the page as it was and says so in the title strip.
bool LoadVrn(EditorState& state);
bool LoadRpg(EditorState& state);
// A file that cannot be written leaves the page and any earlier file as they were and says so
// in the title strip.
void SaveVrn(EditorState& state);

// LOAD VRN (clear_border false) and L RPG, and SAVE VRN, for a complete file name.
bool LoadPage(EditorState& state, const std::string& name, bool clear_border);
bool SavePage(EditorState& state, const std::string& name);

}  // namespace pagedit
