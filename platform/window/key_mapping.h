// SDL's key events as the PC keyboard's keys; the bytes they give are decided by the keyboard
// mapping every backend shares.
#pragma once

#include <SDL.h>

#include "platform/pc_keyboard.h"

namespace pagedit {

PcKeyDown PcKeyOf(const SDL_KeyboardEvent& event);

}  // namespace pagedit
