// The key event: one key read, the Pointer taken off, and the key run through the one key
// table of the editor; every key without a command is typed.
#pragma once

#include "loop/main_loop.h"

namespace pagedit {

PassEnd DispatchKey(EditorState& state);

}  // namespace pagedit
