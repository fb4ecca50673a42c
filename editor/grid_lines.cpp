#include "editor/grid_lines.h"

#include "editor/grid_geometry.h"

namespace pagedit {

// The grid lines are drawn by XOR (every caller has XOR_PUT in force), so a second drawing
// in the same colour removes them; where a horizontal and a vertical line cross, the page's
// own colour shows.
void DrawHorizontalGrid(EditorState& state) {
  Surface& screen = state.screen;
  screen.setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
  screen.setcolor(state.Colours.GridColour);
  for (int y = FirstGridLineY; y <= LastGridLineY; y += RowHeight)
    screen.line(FirstGridLineX, y, LastGridLineX, y);
}

void DrawVerticalGrid(EditorState& state) {
  Surface& screen = state.screen;
  screen.setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
  screen.setcolor(state.Colours.GridColour);
  for (int x = FirstGridLineX; x <= LastGridLineX; x += CellWidth)
    screen.line(x, FirstGridLineY, x, LastGridLineY);
}

// Set here rather than trusted: drawn in any other mode the lines would stay on the page.
void DrawShownGrids(EditorState& state) {
  state.screen.setwritemode(XOR_PUT);
  if (state.Colours.HorizontalGridState == GridShown) DrawHorizontalGrid(state);
  if (state.Colours.VerticalGridState == GridShown) DrawVerticalGrid(state);
}

}  // namespace pagedit
