// PNG files of the screen: indexed, each pixel value its colour number and the palette the 16
// colours those numbers show; or scaled, as the colours themselves (a thumbnail).
#pragma once

#include <cstdio>
#include <functional>
#include <string>

#include "pc/surface.h"

namespace pagedit {

// Returns false and a reason when the file cannot be written; no cut-off picture stays behind.
bool WriteScreenPng(const Surface& screen, const std::string& path, std::string& error);
// The screen in RGB, longest_side pixels on its longer side as ScreenScaler makes it.
bool WriteScaledScreenPng(const Surface& screen, int longest_side, const std::string& path,
                          std::string& error);

// What the two write into an open file, for a writer of files (WriteWholeFile): longest_side 0
// the indexed picture, else the scaled one. The screen must outlive it.
std::function<bool(std::FILE*)> ScreenPngWriter(const Surface& screen, int longest_side);

}  // namespace pagedit
