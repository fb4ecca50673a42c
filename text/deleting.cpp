// Backspace on the pixels: the cursor steps back a cell, the glyph there takes the colour of the
// paper around it, and in insert mode the rest of the row closes up.
#include "text/deleting.h"

#include "text/typing.h"

namespace pagedit {
namespace {

// The erase area is 9 x 9: it reaches one column into the next cell and one row below the glyph.
constexpr int EraseSize = 9;

void StepBackOneCell(EditorState& state) {
  TextCursorRecord& cursor = state.Text.TextCursor;
  Advance(cursor.X, -CellWidth);
  if (cursor.X > state.Text.LeftMargin) return;
  // From the first cell of a line to the cell across the right margin of the row above; the top
  // row wraps onto itself.
  if (cursor.Y > FirstRowY) Advance(cursor.Y, -RowHeight);
  cursor.LineStartX = cursor.X = CellAcrossRightMargin(state);
}

// The first pixel, column by column from the left and each from the top, that is not in the
// glyph colour; 0 when the whole area is.
int PaperColour(const EditorState& state) {
  const TextCursorRecord& cursor = state.Text.TextCursor;
  for (int x = cursor.X; x < cursor.X + EraseSize; ++x)
    for (int y = cursor.Y; y < cursor.Y + EraseSize; ++y) {
      const int colour = state.screen.getpixel(x, y);
      if (colour != GlyphColour(state)) return colour;
    }
  return 0;
}

// Only pixels in the present glyph colour go: a glyph of another colour stays.
void EraseGlyph(EditorState& state, int paper) {
  const TextCursorRecord& cursor = state.Text.TextCursor;
  for (int x = cursor.X; x < cursor.X + EraseSize; ++x)
    for (int y = cursor.Y; y < cursor.Y + EraseSize; ++y)
      if (state.screen.getpixel(x, y) == GlyphColour(state)) state.screen.putpixel(x, y, paper);
}

}  // namespace

// Column is not taken back beyond the typing step's increment, so a line with deletions meets
// the column limit that many cells early; pages rely on where their lines broke.
void DeleteBack(EditorState& state) {
  Advance(state.Text.TextCursor.Column, -1);
  StepBackOneCell(state);
  EraseGlyph(state, PaperColour(state));
  if (state.Text.InsertMode == Inserting) ShiftRowLeft(state);
}

// RightMargin - 7 .. RightMargin are not written, so what stood there shows twice.
void ShiftRowLeft(EditorState& state) {
  const int x = state.Text.TextCursor.X;
  if (x + CellWidth <= state.Text.RightMargin)
    MoveBandSpan(state, x + CellWidth, state.Text.RightMargin, x);
}

void ToggleInsertMode(EditorState& state) {
  state.Key.KeyHandled = true;
  state.Text.InsertMode = state.Text.InsertMode == Inserting ? Overwriting : Inserting;
}

}  // namespace pagedit
