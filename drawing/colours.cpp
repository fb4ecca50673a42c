#include "drawing/colours.h"

#include <cstdint>
#include <limits>

#include "editor/grid_lines.h"
#include "pc/key_codes.h"

namespace pagedit {
namespace {

// The colour numbers have no bounds: they wrap in 16 bits, and the surface uses their low four
// bits, so the colour shown steps on evenly even across the wrap.
std::int16_t Stepped(std::int16_t value, int step) { return static_cast<std::int16_t>(value + step); }

void FlipGridState(std::int16_t& grid_state) { grid_state = grid_state == GridShown ? GridHidden : GridShown; }

// The shown sets are taken off in the old colour and drawn again in the new one.
void StepGridColour(EditorState& state, int step) {
  DrawShownGrids(state);
  state.GridColour = Stepped(state.GridColour, step);
  DrawShownGrids(state);
}

void StepBackgroundColour(EditorState& state, int step) {
  state.BackgroundColour = static_cast<std::int16_t>((state.BackgroundColour + step + 16) % 16);
  state.screen.setbkcolor(state.BackgroundColour);
}

// The mark's size has no upper bound but the 16-bit range, where it stops.
void RaisePulseMax(EditorState& state) {
  if (state.PulseMax < std::numeric_limits<std::int16_t>::max()) ++state.PulseMax;
}

void LowerPulseMax(EditorState& state) {
  if (state.PulseMax > 1) --state.PulseMax;
}

// F3 to F10 skip the rest of the key event.
bool HandleLoopHeadKey(EditorState& state) {
  switch (state.KeyCode) {
    case KeyCode::F3:
      FlipGridState(state.HorizontalGridState);
      DrawHorizontalGrid(state);
      break;
    case KeyCode::F4:
      FlipGridState(state.VerticalGridState);
      DrawVerticalGrid(state);
      break;
    case KeyCode::F5: state.DrawColour = Stepped(state.DrawColour, 1); break;
    case KeyCode::F6: state.DrawColour = Stepped(state.DrawColour, -1); break;
    case KeyCode::F7: StepGridColour(state, 1); break;
    case KeyCode::F8: StepGridColour(state, -1); break;
    case KeyCode::F9: StepBackgroundColour(state, 1); break;
    case KeyCode::F10: StepBackgroundColour(state, -1); break;
    default: return false;
  }
  state.KeyCode = 0;
  return true;
}

}  // namespace

// Leaves XOR_PUT, the three-pixel line and DrawColour in force, which the overlay phase and the
// key event rely on. A PulseMax just lowered below the radius turns it at once.
void AdvancePulse(EditorState& state) {
  Surface& screen = state.screen;
  screen.setlinestyle(SOLID_LINE, 0, THICK_WIDTH);
  screen.setwritemode(XOR_PUT);
  screen.setcolor(state.DrawColour);
  if (state.PulseRadius == 0) state.PulseShrinking = FlagClear;
  if (state.PulseRadius >= state.PulseMax) state.PulseShrinking = FlagSet;
  state.PulseRadius = Stepped(state.PulseRadius, state.PulseShrinking == FlagClear ? 1 : -1);
}

// The square is not centred on the circle's centre: only its left and top edges carry the
// offsets, so at radius 0 it spans (x, y)-(x + 4, y + 5).
void DrawCursorMark(EditorState& state) {
  const int x = state.TextCursor.X, y = state.TextCursor.Y, r = state.PulseRadius;
  if (state.InsertMode == Inserting)
    state.screen.circle(x + 4, y + 4, r);
  else
    state.screen.rectangle(x - r + 4, y - r + 5, x + r, y + r);
}

bool HandleFunctionKey(EditorState& state) {
  if (state.KeyCode == KeyCode::F1) {
    RaisePulseMax(state);
    state.KeyHandled = true;
    state.KeyCode = 0;
    return false;
  }
  if (state.KeyCode == KeyCode::F2) {
    LowerPulseMax(state);
    state.KeyHandled = true;
    return false;
  }
  return HandleLoopHeadKey(state);
}

}  // namespace pagedit
