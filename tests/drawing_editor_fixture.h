// An editor on a virtual clock for the drawing tests, with the screen kept as it stood during
// each wait of the last pass: the overlays are on during the first wait only.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "editor/pointer.h"
#include "editor_fixture.h"
#include "pc/key_codes.h"

namespace pagedit {

// A page of stripes in every colour, so that a figure over it meets all of them.
inline void PaintStripes(Surface& screen, int x1, int y1, int x2, int y2) {
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) screen.putpixel(x, y, (x / 3 + y / 5) % 16);
}

// Keeps the screen as it stood during each wait of the pass since the last poll point.
class WaitWatchingDevice : public TestDevice {
 public:
  const Surface* watched = nullptr;
  std::vector<int> waits;
  std::vector<Surface> during_waits;

 protected:
  void Wait(int milliseconds) override {
    TestDevice::Wait(milliseconds);
    waits.push_back(milliseconds);
    if (watched) during_waits.push_back(*watched);
  }
  void PollPointReached() override {
    waits.clear();
    during_waits.clear();
  }
};

class DrawingEditor : public BasicEditorFixture<WaitWatchingDevice> {
 protected:
  DrawingEditor() { device.watched = &screen; }

  void SetUp() override {
    Start();
    Pass();
  }

  // The Pointer position (the sprite's top-left pixel) is the mouse position less 8.
  void PointerTo(int x, int y) { device.Mouse().MoveTo(x + 8, y + 8); }
  void Press(MouseButton button) { device.Mouse().Press(button); }
  void Release(MouseButton button) { device.Mouse().Release(button); }
  void Key(std::initializer_list<std::uint8_t> bytes) {
    device.Keyboard().PushKey(bytes);
    Pass();
  }
  void FunctionKey(std::uint8_t scan_code) { Key({ExtendedKeyPrefix, scan_code}); }
  // The screen without the Pointer sprite, taken off a copy as ErasePointer would. After a key
  // event the sprite is off until the loop head.
  Surface Page() const {
    Surface page = screen;
    if (next != PassEnd::LoopHead)
      page.putimage(state.Pointer.PointerX, state.Pointer.PointerY, state.Pointer.PointerBackground,
                    COPY_PUT);
    return page;
  }
  // Stripes painted with the Pointer off, as a step would.
  void PaintStripesOnPage(int x1, int y1, int x2, int y2) {
    ErasePointer(state);
    PaintStripes(screen, x1, y1, x2, y2);
    DrawPointer(state);
  }
  const Surface& DuringFirstWait() const { return device.during_waits.at(0); }
};

}  // namespace pagedit
