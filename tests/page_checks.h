// Pages for tests: a page of noise in every colour, and the check that two pages are alike.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "platform/surface.h"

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
        return ::testing::AssertionFailure() << "first difference at (" << x << ", " << y << "): "
                                             << actual.getpixel(x, y) << " and " << expected.getpixel(x, y);
  }
  return ::testing::AssertionSuccess();
}

}  // namespace pagedit
