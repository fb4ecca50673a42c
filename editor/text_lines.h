// Where a line of text begins and ends between the margins, and the cursor's home: rules of the
// text subsystem that NEW and the start-up follow too, so they live in the base.
#pragma once

#include <cstdint>

#include "editor/editor_state.h"
#include "editor/grid_geometry.h"
#include "editor/home_values.h"

namespace pagedit {

// A line begins one cell right of the left margin; its last cell is the one across the right
// margin (the margins are grid points).
inline std::int16_t LineStart(const EditorState& state) {
  return static_cast<std::int16_t>(state.Text.LeftMargin + LineIndent);
}
inline std::int16_t CellAcrossRightMargin(const EditorState& state) {
  return static_cast<std::int16_t>(state.Text.RightMargin + CellOffset);
}

// The first cell of the first row, at the left margin as it stands, and the home column limit.
void SendCursorHome(EditorState& state);

}  // namespace pagedit
