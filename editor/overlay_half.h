// The overlay phase draws every blinking figure twice by XOR; some figures are drawn in the
// opposite order in the second half.
#pragma once

namespace pagedit {

enum class OverlayHalf { Showing, Removing };

}  // namespace pagedit
