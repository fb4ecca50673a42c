#include "drawing/colours.h"

#include <cstdint>
#include <limits>

#include "editor/grid_lines.h"
#include "pc/key_codes.h"

namespace pagedit {
namespace {

// The colour numbers have no bounds: they wrap in 16 bits, and the surface uses their low four
// bits, so the colour shown steps on evenly even across the wrap.
std::int16_t Stepped(std::int16_t value, int step) {
  return static_cast<std::int16_t>(value + step);
}

void FlipGridState(std::int16_t& grid_state) {
  grid_state = grid_state == GridShown ? GridHidden : GridShown;
}

// The shown sets are taken off in the old colour and drawn again in the new one.
void StepGridColour(EditorState& state, int step) {
  DrawShownGrids(state);
  state.Colours.GridColour = Stepped(state.Colours.GridColour, step);
  DrawShownGrids(state);
}

void StepBackgroundColour(EditorState& state, int step) {
  state.Colours.BackgroundColour =
      static_cast<std::int16_t>((state.Colours.BackgroundColour + step + 16) % 16);
  state.screen.setbkcolor(state.Colours.BackgroundColour);
}

// The mark's size has no upper bound but the 16-bit range, where it stops.
void RaisePulseMax(EditorState& state) {
  if (state.Colours.PulseMax < std::numeric_limits<std::int16_t>::max()) ++state.Colours.PulseMax;
}

void LowerPulseMax(EditorState& state) {
  if (state.Colours.PulseMax > 1) --state.Colours.PulseMax;
}

// F3 to F10 skip the rest of the key event.
bool HandleLoopHeadKey(EditorState& state) {
  switch (state.Key.KeyCode) {
    case KeyCode::F3:
      FlipGridState(state.Colours.HorizontalGridState);
      DrawHorizontalGrid(state);
      break;
    case KeyCode::F4:
      FlipGridState(state.Colours.VerticalGridState);
      DrawVerticalGrid(state);
      break;
    case KeyCode::F5: state.Colours.DrawColour = Stepped(state.Colours.DrawColour, 1); break;
    case KeyCode::F6: state.Colours.DrawColour = Stepped(state.Colours.DrawColour, -1); break;
    case KeyCode::F7: StepGridColour(state, 1); break;
    case KeyCode::F8: StepGridColour(state, -1); break;
    case KeyCode::F9: StepBackgroundColour(state, 1); break;
    case KeyCode::F10: StepBackgroundColour(state, -1); break;
    default: return false;
  }
  state.Key.KeyCode = 0;
  return true;
}

}  // namespace

// Leaves XOR_PUT, the three-pixel line and DrawColour in force, which the overlay phase and the
// key event rely on. A PulseMax just lowered below the radius turns it at once.
void AdvancePulse(EditorState& state) {
  Surface& screen = state.screen;
  screen.setlinestyle(SOLID_LINE, 0, THICK_WIDTH);
  screen.setwritemode(XOR_PUT);
  screen.setcolor(state.Colours.DrawColour);
  if (state.Colours.PulseRadius == 0) state.Colours.PulseShrinking = FlagClear;
  if (state.Colours.PulseRadius >= state.Colours.PulseMax) state.Colours.PulseShrinking = FlagSet;
  state.Colours.PulseRadius =
      Stepped(state.Colours.PulseRadius, state.Colours.PulseShrinking == FlagClear ? 1 : -1);
}

// The square is not centred on the circle's centre: only its left and top edges carry the
// offsets, so at radius 0 it spans (x, y)-(x + 4, y + 5).
void DrawCursorMark(EditorState& state) {
  const int x = state.Text.TextCursor.X, y = state.Text.TextCursor.Y, r = state.Colours.PulseRadius;
  if (state.Text.InsertMode == Inserting)
    state.screen.circle(x + 4, y + 4, r);
  else
    state.screen.rectangle(x - r + 4, y - r + 5, x + r, y + r);
}

bool HandleFunctionKey(EditorState& state) {
  if (state.Key.KeyCode == KeyCode::F1) {
    RaisePulseMax(state);
    state.Key.KeyHandled = true;
    state.Key.KeyCode = 0;
    return false;
  }
  if (state.Key.KeyCode == KeyCode::F2) {
    LowerPulseMax(state);
    state.Key.KeyHandled = true;
    return false;
  }
  return HandleLoopHeadKey(state);
}

}  // namespace pagedit
