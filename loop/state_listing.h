// The program-wide state by name, for the script player's state and expect commands.
#pragma once

#include <vector>

#include "platform/state_report.h"
#include "editor/editor_state.h"

namespace pagedit {

std::vector<StateVariable> ListStateVariables(const EditorState& state);

}  // namespace pagedit
