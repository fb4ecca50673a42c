// A button acts once per click, on a left release made over it: its state is tested in release
// mode, and a release made anywhere else is forgotten in the pass that finds the Pointer over no
// button, so it cannot click the next button the Pointer rests on. The strips are tested in
// press mode, so a drag lasts while the button is held.
#include "loop/hit_tests.h"

#include <array>

#include "editor/frame.h"
#include "editor/pointer.h"

namespace pagedit {
namespace {

struct ToolbarTarget {
  HitState EditorState::*State;
  HitRectangle Rectangle;
  HitMode Mode;
};

// In the order they are tested.
constexpr std::array<ToolbarTarget, 10> ToolbarTargets = {{
    {&EditorState::LoadButtonState, {154, 461, 234, 472}, ReleaseMode},
    {&EditorState::SaveButtonState, {235, 460, 315, 480}, ReleaseMode},
    {&EditorState::PictureButtonState, {103, 460, 153, 480}, ReleaseMode},
    {&EditorState::FlowButtonState, {64, 460, 102, 480}, ReleaseMode},
    {&EditorState::RpgButtonState, {0, 460, 63, 480}, ReleaseMode},
    {&EditorState::NameFieldState, {316, 460, 570, 480}, ReleaseMode},
    {&EditorState::NewButtonState, {601, 460, 640, 480}, ReleaseMode},
    {&EditorState::PaintButtonState, {571, 460, 600, 480}, ReleaseMode},
    {&EditorState::TopStripState, {0, 19, 640, 26}, PressMode},
    {&EditorState::BottomStripState, {0, 452, 640, 459}, PressMode},
}};

HitState Test(EditorState& state, const HitRectangle& rectangle, HitMode mode) {
  return HitTest(state, rectangle.X1, rectangle.Y1, rectangle.X2, rectangle.Y2, mode);
}

bool PointerInside(const EditorState& state, const HitRectangle& rectangle) {
  return InsideRectangle(state.PointerX, state.PointerY, rectangle.X1, rectangle.Y1, rectangle.X2, rectangle.Y2);
}

}  // namespace

HitRectangle CanvasRectangle(const Surface& screen) {
  return {12, 34, static_cast<std::int16_t>(screen.getmaxx() - 4), static_cast<std::int16_t>(screen.getmaxy() - 34)};
}

void TestCanvas(EditorState& state) { state.CanvasState = Test(state, CanvasRectangle(state.screen), PressMode); }

void TestToolbar(EditorState& state) {
  for (const ToolbarTarget& target : ToolbarTargets) state.*target.State = Test(state, target.Rectangle, target.Mode);
}

void ClearClickStates(EditorState& state) {
  for (const ToolbarTarget& target : ToolbarTargets) state.*target.State = HitOutside;
}

void ClearButtonStates(EditorState& state) {
  for (const ToolbarTarget& target : ToolbarTargets)
    if (target.Mode == ReleaseMode) state.*target.State = HitOutside;
}

void ForgetReleasesOffTheButtons(EditorState& state) {
  for (const ToolbarTarget& target : ToolbarTargets)
    if (target.Mode == ReleaseMode && PointerInside(state, target.Rectangle)) return;
  ForgetLeftReleases(state);
}

// Both buttons on the canvas: back to text mode. The Pointer stays on the screen for it.
void ResetTool(EditorState& state) {
  state.ToolMode = TextTool;
  state.PaintCycle = TextPaintCycle;
  DrawFrame(state);
}

}  // namespace pagedit
