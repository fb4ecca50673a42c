// The Pointer's hot spot is the sprite's top-left pixel, 8 pixels left of and above the mouse
// position: every hit test and tool works there.
#include "editor/pointer.h"

#include "editor/messages.h"
#include "editor/picture_file.h"
#include "pc/image_allocation.h"

namespace pagedit {
namespace {

constexpr std::int16_t SpriteReach = 16;  // the sprite covers its position plus 16 each way
constexpr std::int16_t HotSpotOffset = 8;
constexpr std::int16_t LeftButton = static_cast<std::int16_t>(MouseButton::Left);

void CallDriver(EditorState& state, std::int16_t function) {
  state.MouseRegisters.AX = function;
  state.device.CallMouseDriver(state.MouseRegisters);
}

void ClearCorner(EditorState& state, int size) {
  state.screen.setfillstyle(SOLID_FILL, state.screen.getbkcolor());
  state.screen.bar(0, 0, size, size);
}

// The driver's limits never reach the outer 12 pixels at the left and top, and a right limit
// past the screen falls back to 631; the bottom limit is taken as given.
constexpr std::int16_t NearestLimit = 12, FallbackRightLimit = 631;

void ClampLimits(std::int16_t& min_x, std::int16_t& min_y, std::int16_t& max_x) {
  if (min_x < NearestLimit) min_x = NearestLimit;
  if (min_y < NearestLimit) min_y = NearestLimit;
  if (max_x > ScreenMaxX) max_x = FallbackRightLimit;
}

// Without a driver, in the top strip: the keyboard still works.
constexpr int NoMouseMessageX = 250, NoMouseMessageY = 24;

}  // namespace

void InitMouse(EditorState& state) {
  CallDriver(state, MouseFunction::Reset);
  if (state.MouseRegisters.AX == NoMouseDriver) {
    state.screen.outtextxy(NoMouseMessageX, NoMouseMessageY, NoMouseMessage());
  } else {
    SetMouseLimits(state, 2, 2, 638, 478);
    SetMousePosition(state, 2, 2);
  }
  state.device.WaitMilliseconds(1000);
  CallDriver(state, MouseFunction::ShowCursor);
}

void HideMouseCursor(EditorState& state) { CallDriver(state, MouseFunction::HideCursor); }

void SetMouseLimits(EditorState& state, std::int16_t min_x, std::int16_t min_y, std::int16_t max_x, std::int16_t max_y) {
  state.MouseRegisters.CX = min_x;
  state.MouseRegisters.DX = max_x;
  CallDriver(state, MouseFunction::SetHorizontalLimits);
  state.MouseRegisters.CX = min_y;
  state.MouseRegisters.DX = max_y;
  CallDriver(state, MouseFunction::SetVerticalLimits);
}

void SetMousePosition(EditorState& state, std::int16_t x, std::int16_t y) {
  state.MouseRegisters.CX = x;
  state.MouseRegisters.DX = y;
  CallDriver(state, MouseFunction::SetPosition);
}

void InitPointer(EditorState& state, std::int16_t min_x, std::int16_t min_y, std::int16_t max_x,
                 std::int16_t max_y, std::int16_t start_x, std::int16_t start_y, std::string_view sprite_file) {
  ClearCorner(state, SpriteReach);
  state.PointerImageSize = state.screen.imagesize(0, 0, SpriteReach, SpriteReach);
  state.PointerImage = AllocateImage(state.PointerImageSize);
  state.PointerBackground = AllocateImage(state.PointerImageSize);
  InitMouse(state);
  ClampLimits(min_x, min_y, max_x);
  SetMouseLimits(state, min_x, min_y, max_x, max_y);
  if (start_x > ScreenWidth) start_x = ScreenCentreX;
  if (start_y > ScreenHeight) start_y = ScreenCentreY;
  SetMousePosition(state, start_x, start_y);
  HideMouseCursor(state);
  DrawBmpFile(state.screen, sprite_file, 0, 0);
  state.screen.getimage(0, 0, SpriteReach, SpriteReach, state.PointerImage);
  ClearCorner(state, 2 * SpriteReach);
}

void DrawPointer(EditorState& state) {
  const int x = state.PointerX, y = state.PointerY;
  state.screen.getimage(x, y, x + SpriteReach, y + SpriteReach, state.PointerBackground);
  state.screen.putimage(x, y, state.PointerImage, XOR_PUT);
}

void ErasePointer(EditorState& state) {
  state.screen.putimage(state.PointerX, state.PointerY, state.PointerBackground, COPY_PUT);
}

void ForgetPointerBackground(EditorState& state) {
  state.screen.getimage(state.PointerX, state.PointerY, state.PointerX, state.PointerY, state.PointerBackground);
}

void PollPointer(EditorState& state) {
  CallDriver(state, MouseFunction::ReadPositionAndButtons);
  const std::int16_t mouse_x = state.MouseRegisters.CX, mouse_y = state.MouseRegisters.DX;
  if (mouse_x == state.PointerX + HotSpotOffset && mouse_y == state.PointerY + HotSpotOffset) return;
  ErasePointer(state);
  state.PointerX = static_cast<std::int16_t>(mouse_x - HotSpotOffset);
  state.PointerY = static_cast<std::int16_t>(mouse_y - HotSpotOffset);
  DrawPointer(state);
}

bool InsideRectangle(std::int16_t x, std::int16_t y, const ScreenRectangle& rectangle) {
  return x >= rectangle.X1 && y >= rectangle.Y1 && x <= rectangle.X2 && y <= rectangle.Y2;
}

namespace {

PressHitState PressHit(EditorState& state, const ScreenRectangle& rectangle) {
  if (!InsideRectangle(state.PointerX, state.PointerY, rectangle)) return HitOutside;
  CallDriver(state, MouseFunction::ReadPositionAndButtons);
  switch (state.MouseRegisters.BX) {
    case ButtonBit(MouseButton::Left): return HitLeftButton;
    case ButtonBit(MouseButton::Right): return HitRightButton;
    case ButtonBit(MouseButton::Left) | ButtonBit(MouseButton::Right): return HitBothButtons;
    default: return HitInside;
  }
}

ReleaseHitState ReleaseHit(EditorState& state, const ScreenRectangle& rectangle) {
  if (!InsideRectangle(state.PointerX, state.PointerY, rectangle)) return ReleaseOutside;
  state.MouseRegisters.BX = LeftButton;
  CallDriver(state, MouseFunction::ReadReleases);
  // The driver gives the mouse position of the last release: a release made with the Pointer
  // elsewhere clicks nothing here, even when the Pointer has come in since.
  const std::int16_t release_x = static_cast<std::int16_t>(state.MouseRegisters.CX - HotSpotOffset);
  const std::int16_t release_y = static_cast<std::int16_t>(state.MouseRegisters.DX - HotSpotOffset);
  const bool released_inside = InsideRectangle(release_x, release_y, rectangle);
  return state.MouseRegisters.BX == 1 && released_inside ? HitClicked : ReleaseInside;
}

}  // namespace

HitState HitTest(EditorState& state, const ScreenRectangle& rectangle, HitMode mode) {
  if (mode == PressMode) return PressHit(state, rectangle);
  return ReleaseHit(state, rectangle);
}

// A record of its own, as ConfineMouse has: the shared registers keep what the hit tests left.
void ForgetLeftReleases(EditorState& state) {
  MouseRegisterRecord registers;
  registers.AX = MouseFunction::ReadReleases;
  registers.BX = LeftButton;
  state.device.CallMouseDriver(registers);
}

void ConfineMouse(EditorState& state, std::int16_t min_x, std::int16_t min_y, std::int16_t max_x, std::int16_t max_y) {
  ClampLimits(min_x, min_y, max_x);
  MouseRegisterRecord registers;
  registers.AX = MouseFunction::SetHorizontalLimits;
  registers.CX = min_x;
  registers.DX = max_x;
  state.device.CallMouseDriver(registers);
  registers.AX = MouseFunction::SetVerticalLimits;
  registers.CX = min_y;
  registers.DX = max_y;
  state.device.CallMouseDriver(registers);
}

}  // namespace pagedit
