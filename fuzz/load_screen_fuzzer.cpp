// Any bytes as a screen file: loaded over a page, never reading or writing out of bounds.
#include <cstddef>
#include <cstdint>

#include "platform/formats/screen_file.h"
#include "input_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static pagedit::Surface screen;
  screen.initgraph();
  pagedit::LoadScreen(screen, pagedit::InputFile(data, size));
  return 0;
}
