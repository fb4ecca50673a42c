// The host's picture decoder for the window and the script mode: SDL2_image reads the file
// whole, in its own pixel format, and each row (or column, for a picture stored sideways) is
// converted to RGBA only when it is asked for, so that a picture costs its decoded size and
// one row, never a second copy.
#pragma once

#include <memory>
#include <string>

#include "formats/decoded_picture.h"

namespace pagedit {

class SdlPictureDecoder final : public PictureDecoder {
 public:
  std::unique_ptr<StoredPicture> Decode(const std::string& host_name, PictureKind kind) override;
};

}  // namespace pagedit
