// Text from outside (script lines, file and folder names, what a file held) on its way to a
// terminal: shown so that it can never move the cursor, recolour the screen or retitle the
// window, whatever bytes it holds.
#pragma once

#include <string>
#include <string_view>

namespace pagedit {

// The text with every control character (C0, DEL and the C1 range) and every byte that is not
// part of well-formed UTF-8 written as \xNN, ESC as \e; everything else as it stands.
std::string TerminalSafe(std::string_view text);

}  // namespace pagedit
