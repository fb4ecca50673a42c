// The toolbar's document commands NEW, LOAD VRN, L RPG and SAVE VRN, and the test for an
// existing file. The NAME: field has a file of its own.
#pragma once

#include <array>
#include <cstdint>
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

// The four bars that clear the border around the page: the top band, the left and right
// edges and the bottom band with the toolbar.
struct BorderBar {
  std::int16_t X1, Y1, X2, Y2;
};
using BorderBars = std::array<BorderBar, 4>;
// After L RPG and after a stamp.
constexpr BorderBars LoadBorder{{{0, 0, 640, 25}, {0, 0, 5, 480}, {633, 0, 640, 480}, {0, 454, 640, 480}}};
// Before a save: one pixel further in at the top, left and bottom.
constexpr BorderBars SaveBorder{{{0, 0, 640, 26}, {0, 0, 6, 480}, {633, 0, 640, 480}, {0, 453, 640, 480}}};
void ClearBorder(Surface& screen, int colour, const BorderBars& bars);

// The grid lines are XOR figures: shown ones go when drawn once and come back when drawn again.
void ToggleShownGrids(EditorState& state);

}  // namespace pagedit
