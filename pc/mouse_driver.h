// The mouse driver as the editor calls it: a register record in, the registers back. The
// backends feed it the real (or scripted) mouse; the limits and the release counts live here.
#pragma once

#include <array>
#include <cstdint>

#include "pc/surface.h"

namespace pagedit {

struct MouseRegisterRecord {
  std::int16_t AX = 0, BX = 0, CX = 0, DX = 0;
};

// The driver's functions, by the number the caller puts in AX.
namespace MouseFunction {
constexpr std::int16_t Reset = 0, ShowCursor = 1, HideCursor = 2, ReadPositionAndButtons = 3,
                       SetPosition = 4, ReadReleases = 6, SetHorizontalLimits = 7,
                       SetVerticalLimits = 8;
}  // namespace MouseFunction

// Reset's answer in AX: no driver leaves it 0; a driver gives -1, and its buttons in BX.
constexpr std::int16_t NoMouseDriver = 0, MouseDriverInstalled = -1;

// A button, as ReadReleases takes it in BX.
enum class MouseButton { Left = 0, Right = 1, Middle = 2 };
constexpr int MouseButtonCount = 3;
// The bit of a held button in what ReadPositionAndButtons gives in BX.
constexpr std::int16_t ButtonBit(MouseButton button) {
  return static_cast<std::int16_t>(1 << static_cast<int>(button));
}

class MouseDriver {
 public:
  explicit MouseDriver(bool present = true) : present_(present) {}

  void Call(MouseRegisterRecord& registers);

  // Input from the backend.
  void MoveTo(int x, int y);  // kept inside the limits
  void Press(MouseButton button);
  void Release(MouseButton button);

  bool Present() const { return present_; }
  int X() const { return x_; }
  int Y() const { return y_; }
  int MinX() const { return min_x_; }
  int MaxX() const { return max_x_; }
  int MinY() const { return min_y_; }
  int MaxY() const { return max_y_; }
  bool ButtonHeld(MouseButton button) const { return held_[Index(button)]; }
  bool CursorShown() const { return cursor_level_ >= 0; }

 private:
  static int Index(MouseButton button) { return static_cast<int>(button); }
  void Reset(MouseRegisterRecord& registers);
  void ReportPosition(MouseRegisterRecord& registers) const;
  void ReportReleases(MouseRegisterRecord& registers);
  void KeepInsideLimits();
  std::int16_t HeldButtons() const;

  // After a reset: the whole screen, the mouse at its centre, the cursor hidden.
  static constexpr int ResetX = ScreenCentreX, ResetY = ScreenCentreY;
  static constexpr int ResetMaxX = ScreenMaxX, ResetMaxY = ScreenMaxY;
  static constexpr int ResetCursorLevel = -1;

  bool present_;
  int x_ = ResetX, y_ = ResetY;
  int min_x_ = 0, max_x_ = ResetMaxX, min_y_ = 0, max_y_ = ResetMaxY;
  int cursor_level_ = ResetCursorLevel;
  std::array<bool, MouseButtonCount> held_{};
  std::array<int, MouseButtonCount> releases_{};
  std::array<int, MouseButtonCount> last_release_x_{}, last_release_y_{};
};

}  // namespace pagedit
