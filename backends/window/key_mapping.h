// SDL's key events as the PC keyboard's keys; the bytes they give are decided by the keyboard
// mapping every backend shares.
#pragma once

#include <SDL.h>

#include "pc/pc_keyboard.h"

namespace pagedit {

// alt_gr_held: the layout's third-character shift is down (SDL names it right Alt).
PcKeyDown PcKeyOf(const SDL_KeyboardEvent& event, bool alt_gr_held);

}  // namespace pagedit
