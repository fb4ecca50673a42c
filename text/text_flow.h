// Text that keeps clear of graphics: the TRD button's flow modes, the per-pass flow step and
// the End key's search for a free cell. Any colour but 0 is ink.
#pragma once

#include <cstdint>

#include "editor/editor_state.h"

namespace pagedit {

void ClickFlowButton(EditorState& state);
void FlowStep(EditorState& state);
void FindFreeCell(EditorState& state);
bool NextCellInked(const Surface& screen, std::int16_t x, std::int16_t y);
bool OwnCellInked(const Surface& screen, std::int16_t x, std::int16_t y);

}  // namespace pagedit
