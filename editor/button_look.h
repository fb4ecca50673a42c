// How a toolbar button is drawn: its caption's colour and the two colours of its bevel.
#pragma once

#include <cstdint>

#include "pc/surface.h"

namespace pagedit {

struct ButtonLook {
  std::int16_t CaptionColour, TopLeftColour, BottomRightColour;
};

// A button that is on shows its bevel the other way round.
constexpr ButtonLook PressedLook(std::int16_t caption_colour) {
  return {caption_colour, LIGHTGRAY, DARKGRAY};
}
constexpr ButtonLook NormalLook{GREEN, DARKGRAY, LIGHTGRAY};

}  // namespace pagedit
