// The editor's words for a picture that its host's decoder is not given: code page 437 bytes.
#pragma once

#include <string_view>

namespace pagedit {

// More pixels than a decoded picture may have (LargestDecodedPicture, 4096 x 4096).
constexpr std::string_view TooLargePictureMessage = "T\xA3l nagy k\x82p: legfeljebb 16 milli\xA2 k\x82ppont!";

}  // namespace pagedit
