// Indexed PNG files of the screen: each pixel value is its colour number, the palette holds
// the 16 colours those numbers show.
#pragma once

#include <string>

#include "pc/surface.h"

namespace pagedit {

// Returns false and a reason when the file cannot be written; no cut-off picture stays behind.
bool WriteScreenPng(const Surface& screen, const std::string& path, std::string& error);

}  // namespace pagedit
