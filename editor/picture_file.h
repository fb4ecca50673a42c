// A picture file drawn where the start-up wants it: the pointer picture. What refuses it is
// written at the current text position instead, as the start-up's other messages are.
#pragma once

#include <cstdint>
#include <string_view>

#include "pc/surface.h"

namespace pagedit {

// name is the host's complete file name (no extension is added). A file that is refused leaves
// its message at the current text position instead, and neither the palette nor any pixel
// changes: then the result is false. So it is for a file that fails part way through its rows,
// but the rows before the failure stay drawn.
bool DrawBmpFile(Surface& screen, std::string_view name, std::int16_t x, std::int16_t y);

}  // namespace pagedit
