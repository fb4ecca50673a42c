// Key codes: the byte read, or for a key without a character its scan code plus 128, in 8 bits.
// A character whose own code is a table code (200 typed on the numeric pad) acts as that key.
#include "loop/key_table.h"

#include <algorithm>
#include <iterator>

#include "drawing/block_copy.h"
#include "drawing/colours.h"
#include "drawing/paint_tools.h"
#include "editor/grid_geometry.h"
#include "editor/home_values.h"
#include "editor/pointer.h"
#include "pc/key_codes.h"
#include "text/deleting.h"
#include "text/text_flow.h"
#include "text/typing.h"

namespace pagedit {
namespace {

constexpr int TabCells = 8;

void ReadKey(EditorState& state) {
  state.Key.KeyCode = state.device.ReadKeyByte();
  state.Key.KeyHandled = false;
  if (state.Key.KeyCode == ExtendedKeyPrefix)
    state.Key.KeyCode = ExtendedKeyCode(state.device.ReadKeyByte());
}

// The arrow keys move the cursor without bound and end the key event.
bool MoveCursorByArrow(EditorState& state) {
  TextCursorRecord& cursor = state.Text.TextCursor;
  switch (state.Key.KeyCode) {
    case KeyCode::Up: cursor.Y = static_cast<std::int16_t>(cursor.Y - RowHeight); break;
    case KeyCode::Down: cursor.Y = static_cast<std::int16_t>(cursor.Y + RowHeight); break;
    case KeyCode::Left: cursor.X = static_cast<std::int16_t>(cursor.X - CellWidth); break;
    case KeyCode::Right: cursor.X = static_cast<std::int16_t>(cursor.X + CellWidth); break;
    default: return false;
  }
  state.Key.KeyHandled = true;
  return true;
}

// The command keys, in the key table's order: Ctrl+V, the arrows, the brush size keys and
// their bounds, F1 to F10. False when the event ends here.
bool RunCommandRows(EditorState& state) {
  if (state.Key.KeyCode == ControlCode('V')) PasteBlock(state);
  if (MoveCursorByArrow(state)) return false;
  AdjustBrush(state);
  KeepBrushInRange(state);
  return !HandleFunctionKey(state);
}

// The text keys after them: Enter, the bound on the cursor row, Tab, Home, End, Insert. False
// when the event ends here.
bool RunTextKeyRows(EditorState& state) {
  TextCursorRecord& cursor = state.Text.TextCursor;
  if (state.Key.KeyCode == CharacterCode::Enter) NewLine(state);
  KeepCursorOnPage(state);
  if (state.Key.KeyCode == CharacterCode::Tab) {
    cursor.X = static_cast<std::int16_t>(cursor.X + TabCells * CellWidth);
    state.Key.KeyHandled = true;
  }
  if (state.Key.KeyCode == KeyCode::Home) {
    cursor.X = HomeLineStartX;  // the first cell for the initial margin, whatever the margin is now
    state.Key.KeyHandled = true;
  }
  if (state.Key.KeyCode == KeyCode::End) FindFreeCell(state);
  if (state.Key.KeyCode == KeyCode::Insert) {
    ToggleInsertMode(state);
    return false;
  }
  return true;
}

// The codes the table's rows take for a command, and Esc, which ends the program.
constexpr std::uint8_t CommandCodes[] = {
    ExtendedKeyPrefix,
    ControlCode('V'),
    CharacterCode::Enter,
    CharacterCode::Tab,
    CharacterCode::Backspace,
    CharacterCode::Esc,
    KeyCode::Up,
    KeyCode::Down,
    KeyCode::Left,
    KeyCode::Right,
    KeyCode::Home,
    KeyCode::End,
    KeyCode::Insert,
};

}  // namespace

bool TypesGlyph(std::uint8_t code) {
  const bool function_key = code >= KeyCode::F1 && code <= KeyCode::F10;
  return !function_key && !IsBrushSizeKey(code) &&
         std::find(std::begin(CommandCodes), std::end(CommandCodes), code) ==
             std::end(CommandCodes);
}

PassEnd DispatchKey(EditorState& state) {
  ReadKey(state);
  ErasePointer(state);
  if (!RunCommandRows(state) || !RunTextKeyRows(state)) return PassEnd::LoopHead;
  RunTypingSteps(state);
  return state.Key.KeyCode == CharacterCode::Esc ? PassEnd::EndProgram : PassEnd::LoopHead;
}

}  // namespace pagedit
