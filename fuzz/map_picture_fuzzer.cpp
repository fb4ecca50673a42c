// Any decoded pixels as a picture stamped on the screen: a width and a height of up to 65535
// each, a point that moves with the input so that pictures fall across the screen's edges,
// the background number that decides what colour 0 shows, then RGBA bytes, which may hold
// fewer rows than the height says.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "formats/decoded_picture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  constexpr std::size_t Header = 7;
  if (size < Header) return 0;
  static pagedit::Surface screen;
  screen.initgraph();
  const int width = data[0] | data[1] << 8, height = data[2] | data[3] << 8;
  const int x = data[4] * 3 - 100, y = data[5] * 2 - 50;
  screen.setbkcolor(data[6] & 15);
  pagedit::MemoryPictureRows rows(width, height,
                                  std::vector<std::uint8_t>(data + Header, data + size));
  pagedit::DrawMappedPicture(screen, rows, x, y);
  return 0;
}
