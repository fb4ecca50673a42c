// The program-wide state by name, for the script player's state and expect commands.
#pragma once

#include <vector>

#include "editor/editor_state.h"
#include "pc/state_report.h"

namespace pagedit {

std::vector<StateVariable> ListStateVariables(const EditorState& state);

}  // namespace pagedit
