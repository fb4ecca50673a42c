#include "app/render_pages.h"

#include <cstdio>
#include <filesystem>

#include "documents/bmp_reader.h"
#include "documents/screen_file.h"
#include "platform/cp437.h"
#include "platform/png/png_writer.h"
#include "shell/editor_state.h"
#include "shell/frame.h"

namespace pagedit {
namespace {

// The frame needs an editor state; nothing here waits or reads input.
class NoInputDevice : public Device {
 protected:
  void Wait(int) override {}
  void WaitForInput() override {}
};

// The colours of a 4-bit picture, taken by drawing it on a page of its own.
bool TakePalette(const std::string& picture, Surface& screen) {
  Surface scratch;
  const auto name = Utf8ToCp437Exactly(picture);
  if (!name || !DrawBmpFile(scratch, *name, 0, 0)) return false;
  for (int index = 0; index < 16; ++index) {
    const HardwareColour colour = scratch.HardwareColourAt(scratch.PaletteEntry(index));
    screen.setrgbpalette(index, colour.Red, colour.Green, colour.Blue);
    screen.setpalette(index, index);
  }
  return true;
}

std::filesystem::path PicturePath(const std::string& page, const std::string& output_directory) {
  std::filesystem::path picture(page);
  picture.replace_extension(".png");
  if (!output_directory.empty()) picture = std::filesystem::path(output_directory) / picture.filename();
  return picture;
}

bool RenderPage(const std::string& page, const RenderRequest& request) {
  Surface screen;
  if (!request.PaletteFile.empty() && !TakePalette(request.PaletteFile, screen)) {
    std::fprintf(stderr, "pagedit: %s: not a 16-colour picture that can be drawn\n", request.PaletteFile.c_str());
    return false;
  }
  const auto name = Utf8ToCp437Exactly(page);
  if (!name || !LoadScreen(screen, *name)) {
    std::fprintf(stderr, "pagedit: %s: not a screen file that can be read\n", page.c_str());
    return false;
  }
  if (request.WithFrame) {
    NoInputDevice device;
    EditorState state(screen, device);
    state.LeftMargin = 8;
    state.RightMargin = 624;
    state.PaintCycle = 1;
    DrawFrame(state);
  }
  std::string error;
  if (!WriteScreenPng(screen, PicturePath(page, request.OutputDirectory).string(), error)) {
    std::fprintf(stderr, "pagedit: %s\n", error.c_str());
    return false;
  }
  return true;
}

}  // namespace

int RenderPages(const RenderRequest& request) {
  bool all_rendered = true;
  for (const std::string& page : request.Pages) all_rendered = RenderPage(page, request) && all_rendered;
  return all_rendered ? 0 : 1;
}

}  // namespace pagedit
