// Any bytes as a picture file: drawn, or refused with a message, at a point that moves with
// the input so that pictures also fall across the screen's edges.
#include <cstddef>
#include <cstdint>

#include "documents/bmp_reader.h"
#include "input_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static pagedit::Surface screen;
  screen.initgraph();
  const auto x = static_cast<std::int16_t>(size > 0 ? data[size - 1] * 3 - 100 : 0);
  const auto y = static_cast<std::int16_t>(size > 1 ? data[size - 2] * 2 - 50 : 0);
  pagedit::DrawBmpFile(screen, pagedit::InputFile(data, size), x, y);
  return 0;
}
