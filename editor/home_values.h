// The values a page starts from: the margins, the text cursor's first cell and row, the column
// limit, and the other first values of the start-up. The start-up, NEW, the converter and the
// benchmarks all take them from here.
#pragma once

#include <cstdint>

#include "editor/editor_state.h"

namespace pagedit {

// A line begins one cell right of the left margin.
constexpr std::int16_t LineIndent = 5;

constexpr std::int16_t HomeLeftMargin = 8, HomeRightMargin = 624;
// The first cell of a line at the home margin, x 13.
constexpr std::int16_t HomeLineStartX = HomeLeftMargin + LineIndent;
// The top of the first text row.
constexpr std::int16_t FirstRowY = 33;
constexpr std::int16_t HomeColumnLimit = 78;

// Set by the start-up only; NEW keeps what the user has chosen.
constexpr int HomeBackground = LIGHTGRAY;
constexpr std::int16_t HomeDrawColour = LIGHTRED, HomeGridColour = LIGHTRED;
constexpr std::int16_t HomePulseMax = 12;
constexpr std::int16_t HomeBrushSize = 19;
// TRD's counter starts one step in, so that the first click turns the flow on.
constexpr std::int16_t HomeFlowButtonCount = 1;

}  // namespace pagedit
