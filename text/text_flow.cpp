// The flow tests read a few pixels of a cell: three rows (Y + 4, Y, Y + 7) in seven columns. A
// mark that lies wholly in the rows between is not seen; pages were laid out with that.
#include "text/text_flow.h"

#include <array>

#include "editor/frame.h"
#include "editor/pointer.h"
#include "text/typing.h"

namespace pagedit {
namespace {

using ProbeColumns = std::array<int, 7>;
constexpr std::array<int, 3> ProbeRows = {4, 0, 7};
// The first seven columns of the next cell, and the cursor cell without its first column. The
// order only decides how soon the answer is known.
constexpr ProbeColumns NextCellColumns = {10, 11, 12, 13, 14, 9, 8};
constexpr ProbeColumns OwnCellColumns = {1, 2, 3, 4, 5, 6, 7};
// Rows wrap at this x whatever the right margin is.
constexpr int SearchRowEnd = 620;

bool AnyInk(const Surface& screen, int x, int y, const ProbeColumns& columns) {
  for (int column : columns)
    for (int row : ProbeRows)
      if (screen.getpixel(x + column, y + row) != 0) return true;
  return false;
}

// One cell on. LineStartX grows by 13, not 8: after End wraps and stops one cell into a row,
// the loop head puts the cursor five pixels right of the free cell, and pages rely on it.
void CountOneCell(TextCursorRecord& cursor) {
  Advance(cursor.LineStartX, 13);
  Advance(cursor.X, CellWidth);
  Advance(cursor.Column, 1);
}

// A step of a search: one cell on, and past x 620 the start of the next row.
void StepOneCell(EditorState& state) {
  CountOneCell(state.Text.TextCursor);
  if (state.Text.TextCursor.X > SearchRowEnd) NewLine(state);
}

// Every step moves a cell on and every row ends at x 620, so the search ends at the latest when
// Y passes the last row.
void StepWhileInked(EditorState& state, const ProbeColumns& probe_columns) {
  const TextCursorRecord& cursor = state.Text.TextCursor;
  do StepOneCell(state);
  while (cursor.Y <= LastRowY && AnyInk(state.screen, cursor.X, cursor.Y, probe_columns));
}

bool PastLastRow(const EditorState& state) { return state.Text.TextCursor.Y > LastRowY; }

// Past the last row the flow switches itself off; FlowButtonCount is left as it is.
void StopFlow(EditorState& state) {
  state.Text.FlowMode = FlowOff;
  DrawFrame(state);
}

void StopAtLastRow(EditorState& state) {
  if (!PastLastRow(state)) return;
  StopFlow(state);
  Advance(state.Text.TextCursor.Y, -RowHeight);
}

// Jump to the start of the next row when the cell ahead holds ink. The jump comes outside a key
// event, so the line is begun here as the loop head begins it after Enter: the next key, and
// Backspace too, acts at the start of the new row.
void JumpToNextLine(EditorState& state) {
  if (!NextCellInked(state.screen, state.Text.TextCursor.X, state.Text.TextCursor.Y)) return;
  NewLine(state);
  StopAtLastRow(state);
  NormaliseColumn(state);
}

// Over the taken cells to the last one before a free cell, then two cells further: one free
// cell is left between the ink and the next character.
void FlowAround(EditorState& state) {
  if (!NextCellInked(state.screen, state.Text.TextCursor.X, state.Text.TextCursor.Y)) return;
  StepWhileInked(state, NextCellColumns);
  if (PastLastRow(state)) StopFlow(state);
  // The two cells beyond do not wrap: at a row's end they leave the cursor past x 620, and the
  // next typed key wraps at the margin.
  if (state.Text.TextCursor.X > 10) {
    CountOneCell(state.Text.TextCursor);
    CountOneCell(state.Text.TextCursor);
  }
  StopAtLastRow(state);
}

}  // namespace

void ClickFlowButton(EditorState& state) {
  Advance(state.Text.FlowButtonCount, 1);
  state.screen.setwritemode(COPY_PUT);
  ErasePointer(state);
  switch (state.Text.FlowButtonCount) {
    case 1: state.Text.FlowMode = FlowOff; break;
    case 2: state.Text.FlowMode = FlowToNextLine; break;
    case 3:
      state.Text.FlowButtonCount = 0;
      state.Text.FlowMode = FlowAroundInk;
      break;
    default: break;
  }
  DrawToolbarButton(state.screen, FlowButton, FlowButtonLook(state.Text.FlowMode));
  DrawPointer(state);
}

void FlowStep(EditorState& state) {
  ErasePointer(state);
  if (state.Text.FlowMode == FlowToNextLine)
    JumpToNextLine(state);
  else if (state.Text.FlowMode == FlowAroundInk)
    FlowAround(state);
  DrawPointer(state);
}

// From the cursor's own cell on, to the right and down, the first cell whose probe pixels are
// all 0.
void FindFreeCell(EditorState& state) {
  state.Key.KeyHandled = true;
  Advance(state.Text.TextCursor.X, -CellWidth);
  StepWhileInked(state, OwnCellColumns);
  StopAtLastRow(state);
}

bool NextCellInked(const Surface& screen, std::int16_t x, std::int16_t y) {
  return AnyInk(screen, x, y, NextCellColumns);
}

bool OwnCellInked(const Surface& screen, std::int16_t x, std::int16_t y) {
  return AnyInk(screen, x, y, OwnCellColumns);
}

}  // namespace pagedit
