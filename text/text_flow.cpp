#include "text/text_flow.h"

namespace pagedit {

void ClickFlowButton(EditorState&) {}
void FlowStep(EditorState&) {}
void FindFreeCell(EditorState& state) { state.KeyHandled = true; }
bool NextCellInked(const Surface&, std::int16_t, std::int16_t) { return false; }
bool OwnCellInked(const Surface&, std::int16_t, std::int16_t) { return false; }

}  // namespace pagedit
