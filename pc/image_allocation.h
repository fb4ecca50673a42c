// Image buffers are taken when needed; a buffer that cannot be had ends the program with the
// run-time error for memory (203).
#pragma once

#include <cstddef>

#include "pc/surface.h"

namespace pagedit {

ImageBuffer AllocateImage(std::size_t bytes);

}  // namespace pagedit
