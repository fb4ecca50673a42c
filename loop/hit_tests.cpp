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
  HitState HitStatesRecord::*State;
  ScreenRectangle Rectangle;
  HitMode Mode;
};

// In the order they are tested.
constexpr std::array<ToolbarTarget, 10> ToolbarTargets = {{
    {&HitStatesRecord::LoadButtonState, LoadButton.HitBox, ReleaseMode},
    {&HitStatesRecord::SaveButtonState, SaveButton.HitBox, ReleaseMode},
    {&HitStatesRecord::PictureButtonState, PictureButton.HitBox, ReleaseMode},
    {&HitStatesRecord::FlowButtonState, FlowButton.HitBox, ReleaseMode},
    {&HitStatesRecord::RpgButtonState, RpgButton.HitBox, ReleaseMode},
    {&HitStatesRecord::NameFieldState, NameField.HitBox, ReleaseMode},
    {&HitStatesRecord::NewButtonState, NewButton.HitBox, ReleaseMode},
    {&HitStatesRecord::PaintButtonState, PaintButton.HitBox, ReleaseMode},
    {&HitStatesRecord::TopStripState, TopStripBox, PressMode},
    {&HitStatesRecord::BottomStripState, BottomStripBox, PressMode},
}};

// What a target's test gives with the Pointer elsewhere.
HitState Outside(const ToolbarTarget& target) {
  return target.Mode == PressMode ? HitState{HitOutside} : HitState{ReleaseOutside};
}

}  // namespace

ScreenRectangle CanvasRectangle(const Surface& screen) {
  return {12, 34, static_cast<std::int16_t>(screen.getmaxx() - 4),
          static_cast<std::int16_t>(screen.getmaxy() - 34)};
}

void TestCanvas(EditorState& state) {
  state.Hits.CanvasState = HitTest(state, CanvasRectangle(state.screen), PressMode);
}

void TestToolbar(EditorState& state) {
  for (const ToolbarTarget& target : ToolbarTargets)
    state.Hits.*target.State = HitTest(state, target.Rectangle, target.Mode);
}

void ClearClickStates(EditorState& state) {
  for (const ToolbarTarget& target : ToolbarTargets) state.Hits.*target.State = Outside(target);
}

void ClearButtonStates(EditorState& state) {
  for (const ToolbarTarget& target : ToolbarTargets)
    if (target.Mode == ReleaseMode) state.Hits.*target.State = ReleaseOutside;
}

void ForgetReleasesOffTheButtons(EditorState& state) {
  for (const ToolbarTarget& target : ToolbarTargets)
    if (target.Mode == ReleaseMode &&
        InsideRectangle(state.Pointer.PointerX, state.Pointer.PointerY, target.Rectangle))
      return;
  ForgetLeftReleases(state);
}

// Both buttons on the canvas: back to text mode. The Pointer stays on the screen for it.
void ResetTool(EditorState& state) {
  state.Paint.ToolMode = TextTool;
  state.Paint.PaintCycle = TextPaintCycle;
  DrawFrame(state);
}

}  // namespace pagedit
