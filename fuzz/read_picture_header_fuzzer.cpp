// Any bytes as the start of a picture for the host's decoder: measured, or not a picture.
#include <cstddef>
#include <cstdint>
#include <span>

#include "formats/picture_header.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  pagedit::MemorySource source(std::span(data, size));
  pagedit::ReadPictureHeader(source);
  return 0;
}
