// Typing works on the pixels alone: a character is a glyph drawn into its cell, and insert mode
// makes room by moving the rest of the row band one cell right.
#include "text/typing.h"

#include <string_view>

#include "pc/key_codes.h"
#include "text/deleting.h"

namespace pagedit {
namespace {

void DrawKeyGlyph(EditorState& state) {
  const char code = static_cast<char>(state.Key.KeyCode);
  state.screen.setcolor(state.Colours.DrawColour);
  state.screen.outtextxy(state.Text.TextCursor.X, state.Text.TextCursor.Y,
                         std::string_view(&code, 1));
}

// The eighth column of a cell is never filled: the vertical grid lines run there.
void FillCellWith(EditorState& state, int colour) {
  const TextCursorRecord& cursor = state.Text.TextCursor;
  state.screen.setfillstyle(SOLID_FILL, colour);
  state.screen.bar(cursor.X, cursor.Y, cursor.X + 6, cursor.Y + 7);
}

int CentreColour(const EditorState& state) {
  return state.screen.getpixel(state.Text.TextCursor.X + 4, state.Text.TextCursor.Y + 4);
}

// A centre in the glyph colour belongs to an older glyph: the new one gets paper 0 under it, so
// that it never lands on a block of its own colour.
int PaperUnderGlyph(const EditorState& state, int centre) {
  return centre == GlyphColour(state) ? BLACK : centre;
}

void RunTypingStep(EditorState& state) {
  Advance(state.Text.TextCursor.Column, 1);
  if (state.Key.KeyCode == CharacterCode::Backspace) {
    DeleteBack(state);
    return;
  }
  TypeCharacter(state);
  Advance(state.Text.TextCursor.X, CellWidth);
}

}  // namespace

void PlaceCursorAtPointer(EditorState& state) {
  TextCursorRecord& cursor = state.Text.TextCursor;
  const int cell_x = GridColumnAt(state.Pointer.PointerX);
  const int cell_y = GridRowAt(state.Pointer.PointerY);
  cursor.Column = static_cast<std::int16_t>(cell_x - 1);
  cursor.Y = static_cast<std::int16_t>(RowHeight * cell_y + RowTopOffset);
  // The old X decides: a cursor outside the margins is first pulled back to them, and only the
  // next pass with the button held reaches the clicked cell.
  if (state.Text.LeftMargin < cursor.X && cursor.X < state.Text.RightMargin)
    cursor.X = static_cast<std::int16_t>(CellWidth * cell_x + CellOffset);
  if (cursor.X < state.Text.LeftMargin) {
    cursor.X = LineStart(state);
    state.Text.MarginGuide = LeftMarginGuide;
  }
  // Two pixels left of the cell across the margin, off the grid; kept, pages rely on it.
  if (cursor.X > state.Text.RightMargin) {
    cursor.X = static_cast<std::int16_t>(state.Text.RightMargin - 5);
    state.Text.MarginGuide = RightMarginGuide;
  }
}

void NewLine(EditorState& state) {
  TextCursorRecord& cursor = state.Text.TextCursor;
  Advance(cursor.Y, RowHeight);
  cursor.LineStartX = cursor.X = LineStart(state);
  cursor.Column = -1;
}

void KeepCursorOnPage(EditorState& state) {
  if (state.Text.TextCursor.Y > LastRowY) state.Text.TextCursor.Y = LastRowY;
}

// Column -1 (a line begun in this key event) closes all three.
void RunTypingSteps(EditorState& state) {
  const TextCursorRecord& cursor = state.Text.TextCursor;
  const bool typed = !state.Key.KeyHandled && state.Key.KeyCode != CharacterCode::Backspace;
  if (typed && cursor.X >= state.Text.RightMargin) WrapLine(state);
  if (typed && cursor.Column == state.Text.ColumnLimit - 1) BreakAtLimit(state);
  if (cursor.Column >= 0 && cursor.Column < state.Text.ColumnLimit && !state.Key.KeyHandled)
    RunTypingStep(state);
}

void NormaliseColumn(EditorState& state) {
  TextCursorRecord& cursor = state.Text.TextCursor;
  if (cursor.Column < 1) {
    cursor.Column = 1;
    cursor.X = cursor.LineStartX;
  }
}

// The glyph replaces the first cell of the next row in either mode, on the paper a typed
// character gets; the paper is sampled before the row is kept on the page, so on the last row it
// comes from y 457.
void WrapLine(EditorState& state) {
  TextCursorRecord& cursor = state.Text.TextCursor;
  NewLine(state);
  const int paper = PaperUnderGlyph(state, CentreColour(state));
  KeepCursorOnPage(state);
  FillCellWith(state, paper);
  DrawKeyGlyph(state);
  Advance(cursor.X, CellWidth);
  Advance(cursor.LineStartX, CellWidth);
}

void BreakAtLimit(EditorState& state) {
  DrawKeyGlyph(state);
  NewLine(state);
}

void TypeCharacter(EditorState& state) {
  if (state.Text.InsertMode == Inserting) ShiftRowRight(state);
  FillCell(state);
  DrawKeyGlyph(state);
}

void FillCell(EditorState& state) {
  FillCellWith(state, PaperUnderGlyph(state, CentreColour(state)));
}

// The cursor cell keeps its old pixels until the fill covers it, so the fill samples the
// character that was pushed on. The last cell before RightMargin is lost.
void ShiftRowRight(EditorState& state) {
  const int x = state.Text.TextCursor.X, last = state.Text.RightMargin - 9;
  if (x <= last) MoveBandSpan(state, x, last, x + CellWidth);
}

void MoveBandSpan(EditorState& state, int x1, int x2, int to_x) {
  const int y = state.Text.TextCursor.Y;
  for (int row = y - 1; row <= y + 8; ++row) state.screen.CopyRowSpan(x1, x2, row, to_x);
}

}  // namespace pagedit
