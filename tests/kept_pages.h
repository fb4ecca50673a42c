// The pages the kept-page tests keep: one colour at every pixel, in the colours a started editor
// has.
#pragma once

#include <cstdint>
#include <vector>

#include "pc/surface.h"
#include "session/page_history.h"
#include "session/page_view.h"

namespace pagedit {

constexpr std::size_t PageSize = static_cast<std::size_t>(ScreenWidth) * ScreenHeight;

inline std::vector<std::uint8_t> PageOf(std::uint8_t colour) {
  return std::vector<std::uint8_t>(PageSize, colour);
}

inline PageSettings StandardSettings() {
  Surface screen;
  screen.initgraph();
  PageSettings settings;
  settings.Colours = ReadColours(screen);
  return settings;
}

}  // namespace pagedit
