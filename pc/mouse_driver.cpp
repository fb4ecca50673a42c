// The mouse driver's functions. Without a driver every call leaves the registers.
#include "pc/mouse_driver.h"

#include <algorithm>

namespace pagedit {

void MouseDriver::Call(MouseRegisterRecord& registers) {
  if (!present_) return;
  switch (registers.AX) {
    case MouseFunction::Reset: Reset(registers); break;
    // Hides nest: two hides from 0 give -2 and need two shows. The cap at 0 keeps surplus shows
    // from outweighing a later hide.
    case MouseFunction::ShowCursor: cursor_level_ = std::min(cursor_level_ + 1, 0); break;
    case MouseFunction::HideCursor: --cursor_level_; break;
    case MouseFunction::ReadPositionAndButtons: ReportPosition(registers); break;
    case MouseFunction::SetPosition:
      x_ = registers.CX;
      y_ = registers.DX;
      KeepInsideLimits();
      break;
    case MouseFunction::ReadReleases: ReportReleases(registers); break;
    case MouseFunction::SetHorizontalLimits:
      // The caller may give the limits in either order; the clamp needs the lower one first.
      min_x_ = std::min(registers.CX, registers.DX);
      max_x_ = std::max(registers.CX, registers.DX);
      KeepInsideLimits();
      break;
    case MouseFunction::SetVerticalLimits:
      min_y_ = std::min(registers.CX, registers.DX);
      max_y_ = std::max(registers.CX, registers.DX);
      KeepInsideLimits();
      break;
    default: break;
  }
}

// Restores limits, position, cursor level and release counts, but keeps the held buttons, which
// follow the backend's presses and releases rather than the program's calls.
void MouseDriver::Reset(MouseRegisterRecord& registers) {
  min_x_ = 0;
  max_x_ = ResetMaxX;
  min_y_ = 0;
  max_y_ = ResetMaxY;
  x_ = ResetX;
  y_ = ResetY;
  cursor_level_ = ResetCursorLevel;
  releases_.fill(0);
  registers.AX = MouseDriverInstalled;
  registers.BX = MouseButtonCount;
}

std::int16_t MouseDriver::HeldButtons() const {
  int bits = 0;
  // Left and right held together give 1 | 2 = 3.
  for (const MouseButton button : {MouseButton::Left, MouseButton::Right, MouseButton::Middle})
    if (held_[Index(button)]) bits |= ButtonBit(button);
  return static_cast<std::int16_t>(bits);
}

void MouseDriver::ReportPosition(MouseRegisterRecord& registers) const {
  registers.BX = HeldButtons();
  registers.CX = static_cast<std::int16_t>(x_);
  registers.DX = static_cast<std::int16_t>(y_);
}

void MouseDriver::ReportReleases(MouseRegisterRecord& registers) {
  const int button = registers.BX;
  // BX indexes the arrays below, so a number outside 0 to 2 leaves registers and counts as they
  // were.
  if (button < 0 || button >= MouseButtonCount) return;
  registers.AX = HeldButtons();
  // The cap keeps a large count from turning negative in the 16-bit register. Reading clears the
  // count but not the position of the last release.
  registers.BX = static_cast<std::int16_t>(std::min(releases_[button], 0x7FFF));
  registers.CX = static_cast<std::int16_t>(last_release_x_[button]);
  registers.DX = static_cast<std::int16_t>(last_release_y_[button]);
  releases_[button] = 0;
}

void MouseDriver::KeepInsideLimits() {
  x_ = std::clamp(x_, min_x_, max_x_);
  y_ = std::clamp(y_, min_y_, max_y_);
}

void MouseDriver::MoveTo(int x, int y) {
  x_ = x;
  y_ = y;
  KeepInsideLimits();
}

void MouseDriver::Press(MouseButton button) { held_[Index(button)] = true; }

void MouseDriver::Release(MouseButton button) {
  const int index = Index(button);
  // A release without a press before it is not counted and does not move the last release
  // position.
  if (!held_[index]) return;
  held_[index] = false;
  ++releases_[index];
  last_release_x_[index] = x_;
  last_release_y_[index] = y_;
}

}  // namespace pagedit
