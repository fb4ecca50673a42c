// Key presses become the bytes a PC keyboard gave a DOS program: characters in code page 437,
// control bytes, 0 plus the scan code for keys without a character, Alt plus digits on the
// numeric keypad for any byte, Ctrl+Break. Each key press gives exactly one set of bytes, whether
// its character arrives with the key or as text after it. The backends name the key they saw
// as a PcKeyDown; the bytes are decided here, the same for the window and the browser.
#pragma once

#include <cstdint>

#include "pc/keyboard_buffer.h"

namespace pagedit {

// The keys the mapping tells apart; every other key is Other and types its character, if any.
enum class PcKey {
  Other,
  Modifier,
  Alt,
  Letter,
  Digit,
  KeypadDigit,
  KeypadPeriod,
  Function,
  Home,
  Up,
  PageUp,
  Left,
  Right,
  End,
  Down,
  PageDown,
  Insert,
  Delete,
  Enter,
  Backspace,
  Tab,
  Escape,
  Pause,
  PrintScreen,
  Punctuation,
  KeypadOperator,
  KeypadEnter,
};

struct PcKeyDown {
  PcKey Key = PcKey::Other;
  int Number = 0;  // Letter: 'a'..'z' (by position when the layout's key is not Latin);
                   // Digit, KeypadDigit: 0..9; Function: 1..24; Punctuation: the character
                   // of its place on a US keyboard, - = [ ] \ ; ' ` , . /; KeypadOperator:
                   // / * - +
  bool Shift = false, Ctrl = false, Alt = false, NumLock = false, Repeat = false;
  bool AltGr = false;  // the Alt held is the layout's AltGr, which types third characters
};

// What a key press asks of the window or page itself; these keys never reach the program.
enum class WindowAction { None, ToggleFullScreen, Screenshot, Undo, Redo, CopyText, PasteText };

enum class KeyKind {
  Typed,           // its character, if any, comes as text input
  Bytes,           // Bytes[0..Count) go to the program (Count 0: the press gives nothing)
  AltKey,          // 0 and Bytes[1], unless the press types another character (AltGr)
  AltKeypadDigit,  // Bytes[0] is a digit of an Alt+keypad code
  Break,
  ToggleFullScreen,
  Screenshot,
  Undo,
  Redo,
  CopyText,
  PasteText,
};

// What the key event alone says about a key press.
struct KeyPress {
  KeyKind Kind = KeyKind::Typed;
  std::uint8_t Bytes[2] = {0, 0};
  int Count = 0;
  char Character = 0;  // AltKey: the letter or digit the key types without Alt
};

KeyPress MapKeyDown(const PcKeyDown& key);

// Follows the key and text events and pushes the bytes into the buffer.
class KeyTranslator {
 public:
  explicit KeyTranslator(KeyboardBuffer& keyboard) : keyboard_(keyboard) {}

  WindowAction KeyDown(const PcKeyDown& key);
  void KeyUp(PcKey key);
  // The characters a key press typed, in UTF-8, after its KeyDown.
  void TextInput(const char* utf8);
  // No event is waiting: an Alt key press that no text followed was an Alt key after all.
  void EndOfEvents() { SettlePendingAltKey(); }

 private:
  void SettlePendingAltKey();
  void PushText(const char* utf8);

  KeyboardBuffer& keyboard_;
  bool swallow_text_ = false;  // the last key press gave its bytes already
  bool alt_key_pending_ = false;
  KeyPress pending_alt_key_;
  bool alt_digits_typed_ = false;
  int alt_code_ = 0;
};

}  // namespace pagedit
