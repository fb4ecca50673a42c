// The mouse driver as the editor calls it: a register record in, the registers back. The
// backends feed it the real (or scripted) mouse; the limits and the release counts live here.
#pragma once

#include <array>
#include <cstdint>

namespace pagedit {

struct MouseRegisterRecord {
  std::int16_t AX = 0, BX = 0, CX = 0, DX = 0;
};

enum class MouseButton { Left = 0, Right = 1, Middle = 2 };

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

  bool present_;
  int x_ = 320, y_ = 240;
  int min_x_ = 0, max_x_ = 639, min_y_ = 0, max_y_ = 479;
  int cursor_level_ = -1;
  std::array<bool, 3> held_{};
  std::array<int, 3> releases_{};
  std::array<int, 3> last_release_x_{}, last_release_y_{};
};

}  // namespace pagedit
