// An editor started on the test device, driven pass by pass as the main loop drives it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "drawing/paint_tools.h"
#include "loop/main_loop.h"
#include "loop/startup.h"
#include "page_checks.h"
#include "pc/font.h"
#include "pc/key_codes.h"
#include "test_device.h"

namespace pagedit {

template <class TestDeviceType>
class BasicEditorFixture : public ::testing::Test {
 protected:
  BasicEditorFixture() : state(screen, device, PaintToolsInCycle) {}
  explicit BasicEditorFixture(bool mouse_present)
      : device(mouse_present), state(screen, device, PaintToolsInCycle) {}

  void Start(const std::string& sprite_file = PAGEDIT_ASSETS_DIR "/wk2.bmp") {
    StartupOptions options;
    options.SpriteFile = sprite_file;
    ASSERT_TRUE(StartUp(state, options));
  }

  // One turn of the main loop: the loop head where the last pass asks for it, then a pass.
  PassEnd Pass() {
    if (next == PassEnd::LoopHead) RunLoopHead(state);
    device.AtPollPoint();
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

  void ExtendedKey(std::uint8_t scan_code) { Key({ExtendedKeyPrefix, scan_code}); }

  void Type(std::string_view text) {
    for (char code : text) Key({static_cast<std::uint8_t>(code)});
  }

  void MouseTo(int x, int y) { device.Mouse().MoveTo(x, y); }

  // The cell at (x, y) holds the glyph of code in glyph_colour on paper of paper_colour: its
  // first seven columns, the ones a fill covers.
  ::testing::AssertionResult CellHolds(int x, int y, std::uint8_t code, int glyph_colour,
                                       int paper_colour) const {
    for (int row = 0; row < 8; ++row)
      for (int column = 0; column < 7; ++column) {
        const bool set = (Cp437Glyphs[code][row] & (0x80 >> column)) != 0;
        const int expected = set ? glyph_colour : paper_colour,
                  found = screen.getpixel(x + column, y + row);
        if (found != expected)
          return ::testing::AssertionFailure()
                 << "cell (" << x << ", " << y << "): pixel (" << x + column << ", " << y + row
                 << ") is " << found << ", not " << expected;
      }
    return ::testing::AssertionSuccess();
  }

  Surface screen;
  TestDeviceType device;
  EditorState state;
  PassEnd next = PassEnd::LoopHead;
};

using EditorFixture = BasicEditorFixture<TestDevice>;

// Started, one pass run, for the typing and deleting tests.
class TextEditor : public EditorFixture {
 protected:
  void SetUp() override {
    Start();
    Pass();
  }

  void PlaceCursor(int x, int y, int column) {
    state.Text.TextCursor.X = static_cast<std::int16_t>(x);
    state.Text.TextCursor.Y = static_cast<std::int16_t>(y);
    state.Text.TextCursor.Column = static_cast<std::int16_t>(column);
  }

  void Paint(int x1, int y1, int x2, int y2, int colour) {
    screen.setfillstyle(SOLID_FILL, colour);
    screen.bar(x1, y1, x2, y2);
  }
};

}  // namespace pagedit
