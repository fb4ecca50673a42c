// The values a page starts from: the margins, the text cursor's first cell (its first row is
// the grid's), the column limit, and the other first values of the start-up. The start-up,
// NEW, the converter and the benchmarks all take them from here.
#pragma once

#include <cstdint>

#include "editor/editor_state.h"
#include "editor/grid_geometry.h"

namespace pagedit {

constexpr std::int16_t HomeLeftMargin = 8, HomeRightMargin = 624;
// The first cell of a line at the home margin, x 13.
constexpr std::int16_t HomeLineStartX = HomeLeftMargin + LineIndent;
constexpr std::int16_t HomeColumnLimit = 78;

// Set by the start-up only; NEW keeps what the user has chosen.
constexpr int HomeBackground = LIGHTGRAY;
constexpr std::int16_t HomeDrawColour = LIGHTRED, HomeGridColour = LIGHTRED;
constexpr std::int16_t HomePulseMax = 12;
constexpr std::int16_t HomeBrushSize = 19;
// TRD's counter starts one step in, so that the first click turns the flow on.
constexpr std::int16_t HomeFlowButtonCount = 1;

}  // namespace pagedit
