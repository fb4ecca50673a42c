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

// All calls through here share one register record: arguments go into BX, CX and DX beforehand,
// and the replies overwrite them, so a result must be read before the next call.
void CallDriver(EditorState& state, std::int16_t function) {
  state.Pointer.MouseRegisters.AX = function;
  state.device.CallMouseDriver(state.Pointer.MouseRegisters);
}

// Corners are inclusive, so size 16 clears 17 x 17 pixels.
void ClearCorner(EditorState& state, int size) {
  state.screen.setfillstyle(SOLID_FILL, state.screen.getbkcolor());
  state.screen.bar(0, 0, size, size);
}

// The driver's limits never reach the outer 12 pixels at the left and top, and a right limit
// past the screen falls back to 631; the bottom limit is taken as given.
constexpr std::int16_t NearestLimit = 12, FallbackRightLimit = 631;

// Changes the caller's values in place. The limits keep the sprite on a 640-pixel-wide screen:
// mouse x 12 puts its left edge at 4, and mouse x 631 puts it at 623, with its right edge at 639.
void ClampLimits(std::int16_t& min_x, std::int16_t& min_y, std::int16_t& max_x) {
  if (min_x < NearestLimit) min_x = NearestLimit;
  if (min_y < NearestLimit) min_y = NearestLimit;
  if (max_x > ScreenMaxX) max_x = FallbackRightLimit;
}

// Without a driver, in the top strip: the keyboard still works.
constexpr int NoMouseMessageX = 250, NoMouseMessageY = 24;

}  // namespace

void InitMouse(EditorState& state) {
  // The reset also answers in AX whether a driver is present.
  CallDriver(state, MouseFunction::Reset);
  if (state.Pointer.MouseRegisters.AX == NoMouseDriver) {
    state.screen.outtextxy(NoMouseMessageX, NoMouseMessageY, NoMouseMessage());
  } else {
    SetMouseLimits(state, 2, 2, 638, 478);
    SetMousePosition(state, 2, 2);
  }
  // Runs with or without a driver, and holds up the start-up for a second.
  state.device.WaitMilliseconds(1000);
  CallDriver(state, MouseFunction::ShowCursor);
}

void HideMouseCursor(EditorState& state) { CallDriver(state, MouseFunction::HideCursor); }

void SetMouseLimits(EditorState& state, std::int16_t min_x, std::int16_t min_y, std::int16_t max_x,
                    std::int16_t max_y) {
  // Both ranges travel in CX and DX, so the record is filled again for the second call. Nothing is
  // clamped here; InitPointer does that before calling.
  state.Pointer.MouseRegisters.CX = min_x;
  state.Pointer.MouseRegisters.DX = max_x;
  CallDriver(state, MouseFunction::SetHorizontalLimits);
  state.Pointer.MouseRegisters.CX = min_y;
  state.Pointer.MouseRegisters.DX = max_y;
  CallDriver(state, MouseFunction::SetVerticalLimits);
}

void SetMousePosition(EditorState& state, std::int16_t x, std::int16_t y) {
  state.Pointer.MouseRegisters.CX = x;
  state.Pointer.MouseRegisters.DX = y;
  CallDriver(state, MouseFunction::SetPosition);
}

// Prepares the driver and the sprite but does not show the Pointer. DrawPointer has to run before
// PollPointer first sees a move, because PollPointer begins by putting back a background that has
// not been saved yet.
void InitPointer(EditorState& state, std::int16_t min_x, std::int16_t min_y, std::int16_t max_x,
                 std::int16_t max_y, std::int16_t start_x, std::int16_t start_y,
                 std::string_view sprite_file) {
  ClearCorner(state, SpriteReach);
  state.Pointer.PointerImageSize = state.screen.imagesize(0, 0, SpriteReach, SpriteReach);
  state.Pointer.PointerImage = AllocateImage(state.Pointer.PointerImageSize);
  state.Pointer.PointerBackground = AllocateImage(state.Pointer.PointerImageSize);
  InitMouse(state);
  ClampLimits(min_x, min_y, max_x);
  SetMouseLimits(state, min_x, min_y, max_x, max_y);
  if (start_x > ScreenWidth) start_x = ScreenCentreX;
  if (start_y > ScreenHeight) start_y = ScreenCentreY;
  SetMousePosition(state, start_x, start_y);
  // Hidden before the sprite is captured from the screen, so that the driver's own cursor cannot
  // end up in the image.
  HideMouseCursor(state);
  DrawBmpFile(state.screen, sprite_file, 0, 0);
  state.screen.getimage(0, 0, SpriteReach, SpriteReach, state.Pointer.PointerImage);
  // Clears 33 pixels each way, more than the 17 captured, to take off a picture somewhat larger
  // than the sprite too.
  ClearCorner(state, 2 * SpriteReach);
}

// The background is saved before the XOR, so it holds the page without the sprite. Anything
// painted under the Pointer afterwards is lost at the next ErasePointer; page drawing belongs
// between ErasePointer and DrawPointer.
void DrawPointer(EditorState& state) {
  const int x = state.Pointer.PointerX, y = state.Pointer.PointerY;
  state.screen.getimage(x, y, x + SpriteReach, y + SpriteReach, state.Pointer.PointerBackground);
  state.screen.putimage(x, y, state.Pointer.PointerImage, XOR_PUT);
}

void ErasePointer(EditorState& state) {
  state.screen.putimage(state.Pointer.PointerX, state.Pointer.PointerY,
                        state.Pointer.PointerBackground, COPY_PUT);
}

// Overwrites the saved image with a one-pixel one. An image carries its own size, so the next
// ErasePointer puts back just that pixel and leaves the rest of the new page content alone.
void ForgetPointerBackground(EditorState& state) {
  state.screen.getimage(state.Pointer.PointerX, state.Pointer.PointerY, state.Pointer.PointerX,
                        state.Pointer.PointerY, state.Pointer.PointerBackground);
}

void PollPointer(EditorState& state) {
  CallDriver(state, MouseFunction::ReadPositionAndButtons);
  const std::int16_t mouse_x = state.Pointer.MouseRegisters.CX,
                     mouse_y = state.Pointer.MouseRegisters.DX;
  if (mouse_x == state.Pointer.PointerX + HotSpotOffset &&
      mouse_y == state.Pointer.PointerY + HotSpotOffset)
    return;
  // The old position is needed to erase, so this comes before PointerX and PointerY change. A
  // mouse at (100, 60) then puts the Pointer at (92, 52).
  ErasePointer(state);
  state.Pointer.PointerX = static_cast<std::int16_t>(mouse_x - HotSpotOffset);
  state.Pointer.PointerY = static_cast<std::int16_t>(mouse_y - HotSpotOffset);
  DrawPointer(state);
}

bool InsideRectangle(std::int16_t x, std::int16_t y, const ScreenRectangle& rectangle) {
  return x >= rectangle.X1 && y >= rectangle.Y1 && x <= rectangle.X2 && y <= rectangle.Y2;
}

namespace {

// The position is the one from the last poll, while the buttons are read afresh. Outside the
// rectangle the driver is not asked and the registers keep their values.
PressHitState PressHit(EditorState& state, const ScreenRectangle& rectangle) {
  if (!InsideRectangle(state.Pointer.PointerX, state.Pointer.PointerY, rectangle))
    return HitOutside;
  CallDriver(state, MouseFunction::ReadPositionAndButtons);
  switch (state.Pointer.MouseRegisters.BX) {
    case ButtonBit(MouseButton::Left): return HitLeftButton;
    case ButtonBit(MouseButton::Right): return HitRightButton;
    case ButtonBit(MouseButton::Left) | ButtonBit(MouseButton::Right): return HitBothButtons;
    default: return HitInside;
  }
}

// Reading the releases resets the driver's count, so the first rectangle found to hold the Pointer
// uses them up for later tests. With the Pointer outside, the count stays for the next query.
ReleaseHitState ReleaseHit(EditorState& state, const ScreenRectangle& rectangle) {
  if (!InsideRectangle(state.Pointer.PointerX, state.Pointer.PointerY, rectangle))
    return ReleaseOutside;
  state.Pointer.MouseRegisters.BX = LeftButton;
  CallDriver(state, MouseFunction::ReadReleases);
  // The driver gives the mouse position of the last release: a release made with the Pointer
  // elsewhere clicks nothing here, even when the Pointer has come in since.
  const std::int16_t release_x =
      static_cast<std::int16_t>(state.Pointer.MouseRegisters.CX - HotSpotOffset);
  const std::int16_t release_y =
      static_cast<std::int16_t>(state.Pointer.MouseRegisters.DX - HotSpotOffset);
  const bool released_inside = InsideRectangle(release_x, release_y, rectangle);
  // BX now holds the count instead of the button number. Two releases since the last query give
  // ReleaseInside, not a click.
  return state.Pointer.MouseRegisters.BX == 1 && released_inside ? HitClicked : ReleaseInside;
}

}  // namespace

// The caller must read the result by the mode it passed, as each mode answers with its own set of
// states.
HitState HitTest(EditorState& state, const ScreenRectangle& rectangle, HitMode mode) {
  if (mode == PressMode) return PressHit(state, rectangle);
  return ReleaseHit(state, rectangle);
}

// A record of its own, as ConfineMouse has: the shared registers keep what the hit tests left.
void ForgetLeftReleases(EditorState& state) {
  // The reply is dropped because the reading itself clears the count.
  MouseRegisterRecord registers;
  registers.AX = MouseFunction::ReadReleases;
  registers.BX = LeftButton;
  state.device.CallMouseDriver(registers);
}

// Clamps first, unlike SetMouseLimits: a minimum of 0 becomes 12, while max_y goes to the driver
// unchanged.
void ConfineMouse(EditorState& state, std::int16_t min_x, std::int16_t min_y, std::int16_t max_x,
                  std::int16_t max_y) {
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
