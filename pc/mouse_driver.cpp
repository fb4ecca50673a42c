// The mouse driver's functions: 0 reset, 1 show, 2 hide, 3 position and buttons, 4 set
// position, 6 release data, 7 and 8 limits. Without a driver every call leaves the registers.
#include "pc/mouse_driver.h"

#include <algorithm>

namespace pagedit {

void MouseDriver::Call(MouseRegisterRecord& registers) {
  if (!present_) return;
  switch (registers.AX) {
    case 0: Reset(registers); break;
    case 1: cursor_level_ = std::min(cursor_level_ + 1, 0); break;
    case 2: --cursor_level_; break;
    case 3: ReportPosition(registers); break;
    case 4:
      x_ = registers.CX;
      y_ = registers.DX;
      KeepInsideLimits();
      break;
    case 6: ReportReleases(registers); break;
    case 7:
      min_x_ = std::min(registers.CX, registers.DX);
      max_x_ = std::max(registers.CX, registers.DX);
      KeepInsideLimits();
      break;
    case 8:
      min_y_ = std::min(registers.CX, registers.DX);
      max_y_ = std::max(registers.CX, registers.DX);
      KeepInsideLimits();
      break;
    default: break;
  }
}

void MouseDriver::Reset(MouseRegisterRecord& registers) {
  min_x_ = 0;
  max_x_ = 639;
  min_y_ = 0;
  max_y_ = 479;
  x_ = 320;
  y_ = 240;
  cursor_level_ = -1;
  releases_.fill(0);
  registers.AX = -1;  // a driver is installed
  registers.BX = 3;   // three buttons
}

void MouseDriver::ReportPosition(MouseRegisterRecord& registers) const {
  registers.BX = static_cast<std::int16_t>((held_[0] ? 1 : 0) | (held_[1] ? 2 : 0) | (held_[2] ? 4 : 0));
  registers.CX = static_cast<std::int16_t>(x_);
  registers.DX = static_cast<std::int16_t>(y_);
}

void MouseDriver::ReportReleases(MouseRegisterRecord& registers) {
  const int button = registers.BX;
  if (button < 0 || button > 2) return;
  registers.AX = static_cast<std::int16_t>((held_[0] ? 1 : 0) | (held_[1] ? 2 : 0) | (held_[2] ? 4 : 0));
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
  if (!held_[index]) return;
  held_[index] = false;
  ++releases_[index];
  last_release_x_[index] = x_;
  last_release_y_[index] = y_;
}

}  // namespace pagedit
