#include "web/page_picture_decoder.h"

#include <emscripten.h>

#include <cstdint>
#include <new>
#include <vector>

namespace pagedit {
namespace {

// The size of the picture the page decoded under that name; 0 when it holds none.
// The bodies below are JavaScript, not C++ to format.
// clang-format off
EM_JS(int, DecodedPictureSize, (const char* name, int* width, int* height), {
  const picture = Module["decodedPicture"](UTF8ToString(name));
  if (!picture) return 0;
  HEAP32[width >> 2] = picture.width;
  HEAP32[height >> 2] = picture.height;
  return 1;
});

// A stamp asks for its picture once: the page lets its copy go.
EM_JS(void, TakeDecodedPicture, (const char* name, std::uint8_t* rgba), {
  HEAPU8.set(Module["decodedPicture"](UTF8ToString(name)).data, rgba);
  Module["forgetDecodedPicture"]();
});
// clang-format on

}  // namespace

// The browser decoded the picture when it arrived, measured by the same header as kind.
std::unique_ptr<StoredPicture> PagePictureDecoder::Decode(const std::string& host_name,
                                                          PictureKind /*kind*/) {
  int width = 0, height = 0;
  if (!DecodedPictureSize(host_name.c_str(), &width, &height) || !DecodedPictureFits(width, height))
    return nullptr;
  try {
    std::vector<std::uint8_t> rgba(std::size_t{4} * std::size_t(width) * std::size_t(height));
    TakeDecodedPicture(host_name.c_str(), rgba.data());
    return std::make_unique<MemoryPicture>(width, height, std::move(rgba));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

}  // namespace pagedit
