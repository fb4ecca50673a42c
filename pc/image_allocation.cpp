/*
 * Allocates an image buffer and turns both failures, memory exhausted or an impossible size, into
 * the same run-time error.
 */
#include "pc/image_allocation.h"

#include <new>
#include <stdexcept>

#include "pc/program_exit.h"

namespace pagedit {

ImageBuffer AllocateImage(std::size_t bytes) {
  try {
    return ImageBuffer(bytes);
  } catch (const std::bad_alloc&) {
    RuntimeError(203, "AllocateImage");
  } catch (const std::length_error&) {
    RuntimeError(203, "AllocateImage");
  }
}

}  // namespace pagedit
