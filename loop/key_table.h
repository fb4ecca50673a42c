// The key event: one key read, the Pointer taken off, and the key run through the one key
// table of the editor; every key without a command is typed.
#pragma once

#include <cstdint>

#include "loop/main_loop.h"

namespace pagedit {

PassEnd DispatchKey(EditorState& state);
// True when the key table types the code's glyph: no command takes it (the extended keys' codes
// included, since a character of such a code acts as that key).
bool TypesGlyph(std::uint8_t code);

}  // namespace pagedit
