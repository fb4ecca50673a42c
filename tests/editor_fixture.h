// An editor started on the test device, driven pass by pass as the main loop drives it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <random>
#include <string_view>

#include "platform/font.h"
#include "shell/main_loop.h"
#include "shell/startup.h"
#include "test_device.h"

namespace pagedit {

inline void FillWithNoise(Surface& screen, unsigned seed) {
  std::mt19937 random(seed);
  for (int y = 0; y < ScreenHeight; ++y)
    for (int x = 0; x < ScreenWidth; ++x) screen.putpixel(x, y, static_cast<int>(random() % 16));
}

inline ::testing::AssertionResult SamePage(const Surface& actual, const Surface& expected) {
  for (int y = 0; y < ScreenHeight; ++y)
    if (std::memcmp(actual.Row(y), expected.Row(y), ScreenWidth) != 0)
      return ::testing::AssertionFailure() << "row " << y << " differs";
  return ::testing::AssertionSuccess();
}

class EditorFixture : public ::testing::Test {
 protected:
  EditorFixture() : state(screen, device) {}

  void Start() {
    StartupOptions options;
    options.SpriteFile = PAGEDIT_ASSETS_DIR "/wk2.bmp";
    ASSERT_TRUE(StartUp(state, options));
  }

  // One turn of the main loop: the loop head where the last pass asks for it, then a pass.
  PassEnd Pass() {
    if (next == PassEnd::LoopHead) RunLoopHead(state);
    next = RunPass(state);
    return next;
  }

  void Passes(int count) {
    for (int i = 0; i < count; ++i) Pass();
  }

  // Keys are taken one per pass; these run the passes that take them and the loop head after
  // the last key event, so the cursor stands where the next pass finds it.
  void Key(std::initializer_list<std::uint8_t> bytes) {
    device.Keyboard().PushKey(bytes);
    while (device.Keyboard().Size() > 0) Pass();
    if (next == PassEnd::LoopHead) {
      RunLoopHead(state);
      next = PassEnd::PollPoint;
    }
  }

  void Type(std::string_view text) {
    for (char code : text) Key({static_cast<std::uint8_t>(code)});
  }

  void MouseTo(int x, int y) { device.Mouse().MoveTo(x, y); }

  // The cell at (x, y) holds the glyph of code in glyph_colour on paper of paper_colour: its
  // first seven columns, the ones a fill covers.
  ::testing::AssertionResult CellHolds(int x, int y, std::uint8_t code, int glyph_colour, int paper_colour) const {
    for (int row = 0; row < 8; ++row)
      for (int column = 0; column < 7; ++column) {
        const bool set = (Cp437Glyphs[code][row] & (0x80 >> column)) != 0;
        const int expected = set ? glyph_colour : paper_colour, found = screen.getpixel(x + column, y + row);
        if (found != expected)
          return ::testing::AssertionFailure() << "cell (" << x << ", " << y << "): pixel (" << x + column << ", "
                                               << y + row << ") is " << found << ", not " << expected;
      }
    return ::testing::AssertionSuccess();
  }

  Surface screen;
  TestDevice device;
  EditorState state;
  PassEnd next = PassEnd::LoopHead;
};

}  // namespace pagedit
