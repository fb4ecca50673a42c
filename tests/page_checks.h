// Pages for tests: a page of noise in every colour, the check that two pages are alike, and the
// check that a text stands on the page as the surface draws it.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <random>
#include <string_view>

#include "pc/surface.h"

namespace pagedit {

inline void FillWithNoise(Surface& screen, unsigned seed) {
  std::mt19937 random(seed);
  for (int y = 0; y < ScreenHeight; ++y)
    for (int x = 0; x < ScreenWidth; ++x) screen.putpixel(x, y, static_cast<int>(random() % 16));
}

inline ::testing::AssertionResult SamePage(const Surface& actual, const Surface& expected) {
  for (int y = 0; y < ScreenHeight; ++y) {
    if (std::memcmp(actual.Row(y), expected.Row(y), ScreenWidth) == 0) continue;
    for (int x = 0; x < ScreenWidth; ++x)
      if (actual.getpixel(x, y) != expected.getpixel(x, y))
        return ::testing::AssertionFailure()
               << "first difference at (" << x << ", " << y << "): " << actual.getpixel(x, y)
               << " and " << expected.getpixel(x, y);
  }
  return ::testing::AssertionSuccess();
}

// A rectangle of the page, edges included.
struct PageBox {
  int X1, Y1, X2, Y2;
};
constexpr PageBox WholePage{0, 0, ScreenWidth - 1, ScreenHeight - 1};

// The text as the surface's own outtextxy draws it at (x, y) in colour (1..15), drawn on a
// scratch page and compared pixel for pixel over the text's cells, or the part of them within
// the box: the ink in that colour, and around it the paper colour, or with no paper given any
// colour but the ink's (where a frame line runs under a marker, say).
inline ::testing::AssertionResult ShowsText(const Surface& actual, int x, int y,
                                            std::string_view text, int colour,
                                            std::optional<int> paper, PageBox within = WholePage) {
  Surface expected;
  expected.setcolor(colour);
  expected.outtextxy(x, y, text);
  const int right_edge = x + 8 * static_cast<int>(text.size()) - 1;
  const int x1 = std::max({x, within.X1, 0}),
            x2 = std::min({right_edge, within.X2, ScreenWidth - 1});
  const int y1 = std::max({y, within.Y1, 0}), y2 = std::min({y + 7, within.Y2, ScreenHeight - 1});
  for (int py = y1; py <= y2; ++py)
    for (int px = x1; px <= x2; ++px) {
      const bool ink = expected.getpixel(px, py) == colour;
      const int found = actual.getpixel(px, py);
      const bool right = ink ? found == colour : paper ? found == *paper : found != colour;
      if (right) continue;
      auto failure = ::testing::AssertionFailure() << "text at (" << x << ", " << y << "): pixel ("
                                                   << px << ", " << py << ") is " << found;
      if (ink) return failure << ", not the ink " << colour;
      return paper ? failure << ", not the paper " << *paper
                   : failure << ", the ink's colour off the ink";
    }
  return ::testing::AssertionSuccess();
}

}  // namespace pagedit
