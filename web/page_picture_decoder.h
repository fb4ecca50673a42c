// The page's picture decoder: the browser decodes a picture only asynchronously, so the page
// decodes it when the file arrives (Open files, a drop) and keeps its RGBA under the file's
// name; a stamp then takes those rows at once. The mapping onto the 16 colours is the core's,
// as for the desktop's decoder.
#pragma once

#include <memory>
#include <string>

#include "formats/decoded_picture.h"

namespace pagedit {

class PagePictureDecoder final : public PictureDecoder {
 public:
  // Nothing when the page holds no decoded picture of that name.
  std::unique_ptr<StoredPicture> Decode(const std::string& host_name, PictureKind kind) override;
};

}  // namespace pagedit
