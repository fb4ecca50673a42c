// Key codes: the byte read, or for a key without a character its scan code plus 128, in 8 bits.
// A character whose own code is a table code (200 typed on the numeric pad) acts as that key.
#include "loop/key_table.h"

#include <algorithm>
#include <iterator>

#include "drawing/block_copy.h"
#include "drawing/colours.h"
#include "drawing/paint_tools.h"
#include "editor/home_values.h"
#include "editor/pointer.h"
#include "pc/key_codes.h"
#include "text/deleting.h"
#include "text/text_flow.h"
#include "text/typing.h"

namespace pagedit {
namespace {

void ReadKey(EditorState& state) {
  state.KeyCode = state.device.ReadKeyByte();
  state.KeyHandled = false;
  if (state.KeyCode == ExtendedKeyPrefix) state.KeyCode = ExtendedKeyCode(state.device.ReadKeyByte());
}

// The arrow keys move the cursor without bound and end the key event.
bool MoveCursorByArrow(EditorState& state) {
  TextCursorRecord& cursor = state.TextCursor;
  switch (state.KeyCode) {
    case KeyCode::Up: cursor.Y = static_cast<std::int16_t>(cursor.Y - 10); break;
    case KeyCode::Down: cursor.Y = static_cast<std::int16_t>(cursor.Y + 10); break;
    case KeyCode::Left: cursor.X = static_cast<std::int16_t>(cursor.X - 8); break;
    case KeyCode::Right: cursor.X = static_cast<std::int16_t>(cursor.X + 8); break;
    default: return false;
  }
  state.KeyHandled = true;
  return true;
}

// Rows 1 to 24: paste, arrows, brush sizes, function keys. False when the event ends here.
bool RunCommandRows(EditorState& state) {
  if (state.KeyCode == ControlCode('V')) PasteBlock(state);
  if (MoveCursorByArrow(state)) return false;
  AdjustBrush(state);
  KeepBrushInRange(state);
  return !HandleFunctionKey(state);
}

// Rows 25 to 30: Enter, the row bound, Tab, Home, End, Insert. False when the event ends here.
bool RunTextKeyRows(EditorState& state) {
  TextCursorRecord& cursor = state.TextCursor;
  if (state.KeyCode == CharacterCode::Enter) NewLine(state);
  KeepCursorOnPage(state);
  if (state.KeyCode == CharacterCode::Tab) {
    cursor.X = static_cast<std::int16_t>(cursor.X + 64);
    state.KeyHandled = true;
  }
  if (state.KeyCode == KeyCode::Home) {
    cursor.X = HomeLineStartX;  // the first cell for the initial margin, whatever the margin is now
    state.KeyHandled = true;
  }
  if (state.KeyCode == KeyCode::End) FindFreeCell(state);
  if (state.KeyCode == KeyCode::Insert) {
    ToggleInsertMode(state);
    return false;
  }
  return true;
}

// The codes the table's rows take for a command, and Esc, which ends the program.
constexpr std::uint8_t CommandCodes[] = {
    ExtendedKeyPrefix, ControlCode('V'),    CharacterCode::Enter, CharacterCode::Tab, CharacterCode::Backspace,
    CharacterCode::Esc, KeyCode::Up,        KeyCode::Down,        KeyCode::Left,      KeyCode::Right,
    KeyCode::Home,      KeyCode::End,       KeyCode::Insert,
};

}  // namespace

bool TypesGlyph(std::uint8_t code) {
  const bool function_key = code >= KeyCode::F1 && code <= KeyCode::F10;
  return !function_key && !IsBrushSizeKey(code) &&
         std::find(std::begin(CommandCodes), std::end(CommandCodes), code) == std::end(CommandCodes);
}

PassEnd DispatchKey(EditorState& state) {
  ReadKey(state);
  ErasePointer(state);
  if (!RunCommandRows(state) || !RunTextKeyRows(state)) return PassEnd::LoopHead;
  RunTypingSteps(state);
  return state.KeyCode == CharacterCode::Esc ? PassEnd::EndProgram : PassEnd::LoopHead;
}

}  // namespace pagedit
