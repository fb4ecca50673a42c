// The screen file: the background number and one run record for every horizontal run of
// colour that is not the background, 16-bit little-endian numbers throughout.
#pragma once

#include <string_view>

#include "platform/surface.h"

namespace pagedit {

// name: the complete file name, code page 437 bytes. False when the file could not be written
// (an earlier file of that name is then left as it was); the screen is scanned either way.
bool SaveScreen(Surface& screen, std::string_view name);
// False when the file could not be read or is damaged; nothing is drawn then and the
// background number stays.
bool LoadScreen(Surface& screen, std::string_view name);

}  // namespace pagedit
