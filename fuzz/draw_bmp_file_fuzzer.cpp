// Any bytes as a picture: drawn, or refused with its reason, at a point that moves with the
// input so that pictures also fall across the screen's edges. The bytes are read in place,
// piece by piece, as a file is.
#include <cstddef>
#include <cstdint>
#include <span>

#include "formats/bmp_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static pagedit::Surface screen;
  screen.initgraph();
  const auto x = static_cast<std::int16_t>(size > 0 ? data[size - 1] * 3 - 100 : 0);
  const auto y = static_cast<std::int16_t>(size > 1 ? data[size - 2] * 2 - 50 : 0);
  pagedit::MemorySource source(std::span(data, size));
  (void)pagedit::DrawBmpOrRefuse(screen, source, x, y);
  return 0;
}
