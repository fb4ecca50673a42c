// The bitmap reader: draws an uncompressed 16-colour Windows bitmap file on the screen and
// gives the screen's 16 colour numbers the picture's colours. Used for the pointer picture at
// start-up and for stamping pictures onto the page.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/surface.h"

namespace pagedit {

// name is the complete file name as code page 437 bytes (no extension is added). The picture's
// top-left pixel lands at (x, y + 1). A file that is refused leaves a message at the current
// text position instead, and neither the palette nor any pixel changes: then the result is false.
bool DrawBmpFile(Surface& screen, std::string_view name, std::int16_t x, std::int16_t y);
// The same, but a refused file's message is given back instead of drawn; nothing when the
// picture is drawn.
std::optional<std::string> DrawBmpFileOrRefuse(Surface& screen, std::string_view name, std::int16_t x, std::int16_t y);
// The message for a file that cannot be opened.
std::string MissingFileMessage(std::string_view name);

}  // namespace pagedit
