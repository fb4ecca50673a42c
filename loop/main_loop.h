// The one polling loop: the loop head draws the Pointer and normalises the text column, the
// poll point begins a pass. At most one key is taken per pass.
#pragma once

#include "editor/editor_state.h"

namespace pagedit {

// Where the loop goes on after a pass.
enum class PassEnd { PollPoint, LoopHead, EndProgram };

// Returns the exit code when Esc ends the program; every other end unwinds as ProgramExit.
int MainLoop(EditorState& state);

void RunLoopHead(EditorState& state);
PassEnd RunPass(EditorState& state);

}  // namespace pagedit
