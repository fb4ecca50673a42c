// Any bytes as a screen file: loaded over a page, never reading or writing out of bounds, and the
// text read back from whatever the page then holds. The bytes are read in place, piece by piece,
// as a file is.
#include <cstddef>
#include <cstdint>
#include <span>

#include "formats/screen_file.h"
#include "text/page_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static pagedit::Surface screen;
  screen.initgraph();
  pagedit::MemorySource source(std::span(data, size));
  if (pagedit::LoadScreen(screen, source)) pagedit::PageText(screen);
  return 0;
}
