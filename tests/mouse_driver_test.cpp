/*
 * Exercises the mouse driver from both sides: through numbered calls on four registers, and
 * through direct moves and button presses. Each test builds its own driver, so limits, position,
 * buttons and release counts build up only within one test.
 */
#include "pc/mouse_driver.h"

#include <gtest/gtest.h>

namespace pagedit {
namespace {

// The driver answers in the record it is handed, so that record is returned for checking.
MouseRegisterRecord Call(MouseDriver& driver, std::int16_t ax, std::int16_t bx = 0,
                         std::int16_t cx = 0, std::int16_t dx = 0) {
  MouseRegisterRecord registers{ax, bx, cx, dx};
  driver.Call(registers);
  return registers;
}

TEST(MouseDriver, ResetReportsADriver) {
  MouseDriver driver;
  EXPECT_NE(Call(driver, 0).AX, 0);
  EXPECT_FALSE(driver.CursorShown());
  Call(driver, 1);
  EXPECT_TRUE(driver.CursorShown());
  Call(driver, 2);
  EXPECT_FALSE(driver.CursorShown());
}

TEST(MouseDriver, PositionStaysWithinTheLastLimits) {
  MouseDriver driver;
  Call(driver, 7, 0, 12, 631);
  Call(driver, 8, 0, 12, 480);
  Call(driver, 4, 0, 700, 700);
  auto registers = Call(driver, 3);
  EXPECT_EQ(registers.CX, 631);
  EXPECT_EQ(registers.DX, 480);
  driver.MoveTo(0, 0);
  registers = Call(driver, 3);
  EXPECT_EQ(registers.CX, 12);
  EXPECT_EQ(registers.DX, 12);
  Call(driver, 7, 0, 300, 200);  // minimum and maximum in either order
  EXPECT_EQ(driver.MinX(), 200);
  // The position was 12; the new limits alone pull it up to 200, with no move between.
  EXPECT_EQ(driver.X(), 200);
}

TEST(MouseDriver, ButtonsAndReleaseCounts) {
  MouseDriver driver;
  driver.Press(MouseButton::Left);
  driver.Press(MouseButton::Right);
  // Left counts 1 and right 2, so both held give 3.
  EXPECT_EQ(Call(driver, 3).BX, 3);
  driver.Release(MouseButton::Left);
  driver.Release(MouseButton::Right);
  driver.Press(MouseButton::Left);
  driver.Release(MouseButton::Left);
  // BX goes in as the button, 0 for left, and comes back as its releases.
  EXPECT_EQ(Call(driver, 6, 0).BX, 2);
  EXPECT_EQ(Call(driver, 6, 0).BX, 0);  // the query resets the count
  EXPECT_EQ(Call(driver, 6, 1).BX, 1);
  driver.Press(MouseButton::Middle);
  EXPECT_EQ(Call(driver, 3).BX, 4);
}

TEST(MouseDriver, WithoutADriverNoRegisterChanges) {
  MouseDriver driver(false);
  for (std::int16_t function :
       {std::int16_t{0}, std::int16_t{1}, std::int16_t{2}, std::int16_t{3}, std::int16_t{4},
        std::int16_t{6}, std::int16_t{7}, std::int16_t{8}}) {
    const auto registers = Call(driver, function, 11, 22, 33);
    // For function 0, AX staying 0 is what tells a caller that no driver answers.
    EXPECT_EQ(registers.AX, function);
    EXPECT_EQ(registers.BX, 11);
    EXPECT_EQ(registers.CX, 22);
    EXPECT_EQ(registers.DX, 33);
  }
}

}  // namespace
}  // namespace pagedit
