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
  ScreenRectangle Rectangle;
  HitMode Mode;
};

// In the order they are tested.
constexpr std::array<ToolbarTarget, 10> ToolbarTargets = {{
    {&EditorState::LoadButtonState, LoadButton.HitBox, ReleaseMode},
    {&EditorState::SaveButtonState, SaveButton.HitBox, ReleaseMode},
    {&EditorState::PictureButtonState, PictureButton.HitBox, ReleaseMode},
    {&EditorState::FlowButtonState, FlowButton.HitBox, ReleaseMode},
    {&EditorState::RpgButtonState, RpgButton.HitBox, ReleaseMode},
    {&EditorState::NameFieldState, NameField.HitBox, ReleaseMode},
    {&EditorState::NewButtonState, NewButton.HitBox, ReleaseMode},
    {&EditorState::PaintButtonState, PaintButton.HitBox, ReleaseMode},
    {&EditorState::TopStripState, TopStripBox, PressMode},
    {&EditorState::BottomStripState, BottomStripBox, PressMode},
}};

// What a target's test gives with the Pointer elsewhere.
HitState Outside(const ToolbarTarget& target) {
  return target.Mode == PressMode ? HitState{HitOutside} : HitState{ReleaseOutside};
}

}  // namespace

ScreenRectangle CanvasRectangle(const Surface& screen) {
  return {12, 34, static_cast<std::int16_t>(screen.getmaxx() - 4), static_cast<std::int16_t>(screen.getmaxy() - 34)};
}

void TestCanvas(EditorState& state) { state.CanvasState = HitTest(state, CanvasRectangle(state.screen), PressMode); }

void TestToolbar(EditorState& state) {
  for (const ToolbarTarget& target : ToolbarTargets) state.*target.State = HitTest(state, target.Rectangle, target.Mode);
}

void ClearClickStates(EditorState& state) {
  for (const ToolbarTarget& target : ToolbarTargets) state.*target.State = Outside(target);
}

void ClearButtonStates(EditorState& state) {
  for (const ToolbarTarget& target : ToolbarTargets)
    if (target.Mode == ReleaseMode) state.*target.State = ReleaseOutside;
}

void ForgetReleasesOffTheButtons(EditorState& state) {
  for (const ToolbarTarget& target : ToolbarTargets)
    if (target.Mode == ReleaseMode && InsideRectangle(state.PointerX, state.PointerY, target.Rectangle)) return;
  ForgetLeftReleases(state);
}

// Both buttons on the canvas: back to text mode. The Pointer stays on the screen for it.
void ResetTool(EditorState& state) {
  state.ToolMode = TextTool;
  state.PaintCycle = TextPaintCycle;
  DrawFrame(state);
}

}  // namespace pagedit
