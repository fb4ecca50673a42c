#include "editor/grid_lines.h"

namespace pagedit {

// The grid lines are drawn by XOR (every caller has XOR_PUT in force), so a second drawing
// in the same colour removes them; where a horizontal and a vertical line cross, the page's
// own colour shows.
void DrawHorizontalGrid(EditorState& state) {
  Surface& screen = state.screen;
  screen.setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
  screen.setcolor(state.Colours.GridColour);
  for (int k = 0; k <= 42; ++k) screen.line(12, 31 + 10 * k, screen.getmaxx() - 11, 31 + 10 * k);
}

void DrawVerticalGrid(EditorState& state) {
  Surface& screen = state.screen;
  screen.setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
  screen.setcolor(state.Colours.GridColour);
  for (int k = 0; k <= 77; ++k) screen.line(12 + 8 * k, 31, 12 + 8 * k, 451);
}

// Set here rather than trusted: drawn in any other mode the lines would stay on the page.
void DrawShownGrids(EditorState& state) {
  state.screen.setwritemode(XOR_PUT);
  if (state.Colours.HorizontalGridState == GridShown) DrawHorizontalGrid(state);
  if (state.Colours.VerticalGridState == GridShown) DrawVerticalGrid(state);
}

}  // namespace pagedit
