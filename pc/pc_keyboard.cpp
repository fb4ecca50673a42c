// The PC keyboard's bytes for key presses and typed text. A key that types a character gives it
// as text (so the keyboard layout decides, é and ő included); keys without one give their bytes
// from the key press, and the text that may follow is swallowed.
#include "pc/pc_keyboard.h"

#include <cctype>
#include <cstring>
#include <optional>

#include "pc/cp437.h"
#include "pc/key_codes.h"

namespace pagedit {
namespace {

// PC scan codes of the letters a..z.
constexpr std::uint8_t LetterScanCodes[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                              49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
constexpr std::uint8_t AltDigitScanCodes[10] = {129, 120, 121, 122, 123,
                                                124, 125, 126, 127, 128};  // Alt+0..9

// The codes below are those of the 101-key keyboard: 0 and the scan code unless a byte is given.
struct Code {
  std::uint8_t Byte = 0, ScanCode = 0;  // both 0: the key gives nothing here
};
constexpr Code ScanCodeOf(std::uint8_t code) { return {0, code}; }
constexpr Code ByteOf(std::uint8_t byte) { return {byte, 0}; }
constexpr Code None{};

// The grey keys and the keypad's with Num Lock off. Alt with a keypad key types a code instead.
struct NavigationKey {
  PcKey Key;        // Other: the keypad's only
  int KeypadDigit;  // the numeric-pad key that is this key while Num Lock is off; 10: the period
  std::uint8_t ScanCode, CtrlScanCode, AltScanCode;
};

constexpr NavigationKey NavigationKeys[] = {
    {PcKey::Home, 7, ScanCode::Home, 119, 151},
    {PcKey::Up, 8, ScanCode::Up, 141, 152},
    {PcKey::PageUp, 9, ScanCode::PgUp, 132, 153},
    {PcKey::Left, 4, ScanCode::Left, 115, 155},
    {PcKey::Other, 5, ScanCode::KeypadCentre, 143, 0},
    {PcKey::Right, 6, ScanCode::Right, 116, 157},
    {PcKey::End, 1, ScanCode::End, 117, 159},
    {PcKey::Down, 2, ScanCode::Down, 145, 160},
    {PcKey::PageDown, 3, ScanCode::PgDn, 118, 161},
    {PcKey::Insert, 0, ScanCode::Insert, 146, 162},
    {PcKey::Delete, 10, ScanCode::Delete, 147, 163},
};

// Keys without a character of their own.
struct CommandKey {
  PcKey Key;
  Code Plain, Shift, Ctrl, Alt;
};

constexpr Code EnterByte = ByteOf(CharacterCode::Enter), EscByte = ByteOf(CharacterCode::Esc);
constexpr Code BackspaceByte = ByteOf(CharacterCode::Backspace);

constexpr CommandKey CommandKeys[] = {
    {PcKey::Enter, EnterByte, EnterByte, ByteOf(10), ScanCodeOf(ScanCode::Enter)},
    {PcKey::KeypadEnter, EnterByte, EnterByte, ByteOf(10), ScanCodeOf(166)},
    {PcKey::Backspace, BackspaceByte, BackspaceByte, ByteOf(127), ScanCodeOf(ScanCode::Backspace)},
    {PcKey::Tab, ByteOf(CharacterCode::Tab), ScanCodeOf(ScanCode::Tab), ScanCodeOf(148),
     ScanCodeOf(165)},
    {PcKey::Escape, EscByte, EscByte, EscByte, ScanCodeOf(ScanCode::Esc)},
};

// Keys that type a character and give a control byte with Ctrl or a code with Alt; the letters
// and the digits' Alt codes follow their own rule below.
struct CharacterKey {
  PcKey Key;
  char Character;  // Number of the key, and what it types alone, which some systems send with Alt
                   // too
  Code Ctrl;
  std::uint8_t AltScanCode;
};

constexpr CharacterKey CharacterKeys[] = {
    {PcKey::Digit, '2', ScanCodeOf(3), 0},
    {PcKey::Digit, '6', ByteOf(30), 0},
    {PcKey::Punctuation, '-', ByteOf(31), 130},
    {PcKey::Punctuation, '=', None, 131},
    {PcKey::Punctuation, '[', EscByte, 26},
    {PcKey::Punctuation, ']', ByteOf(29), 27},
    {PcKey::Punctuation, '\\', ByteOf(28), 43},
    {PcKey::Punctuation, ';', None, 39},
    {PcKey::Punctuation, '\'', None, 40},
    {PcKey::Punctuation, '`', None, 41},
    {PcKey::Punctuation, ',', None, 51},
    {PcKey::Punctuation, '.', None, 52},
    {PcKey::Punctuation, '/', None, 53},
    {PcKey::KeypadOperator, '/', ScanCodeOf(149), 164},
    {PcKey::KeypadOperator, '*', ScanCodeOf(150), 55},
    {PcKey::KeypadOperator, '-', ScanCodeOf(142), 74},
    {PcKey::KeypadOperator, '+', ScanCodeOf(144), 78},
};

KeyPress Bytes(std::uint8_t byte) {
  KeyPress press{.Kind = KeyKind::Bytes, .Count = 1};
  press.Bytes[0] = byte;
  return press;
}

KeyPress ExtendedKey(std::uint8_t scan_code) {
  KeyPress press{.Kind = KeyKind::Bytes, .Count = 2};
  press.Bytes[0] = ExtendedKeyPrefix;
  press.Bytes[1] = scan_code;
  return press;
}

KeyPress Nothing() { return {.Kind = KeyKind::Bytes, .Count = 0}; }

KeyPress PressOf(KeyKind kind) { return {.Kind = kind}; }

KeyPress PressOfCode(Code code) {
  if (code.Byte != 0) return Bytes(code.Byte);
  return code.ScanCode != 0 ? ExtendedKey(code.ScanCode) : Nothing();
}

int NumberOf(const CharacterKey& character) {
  return character.Key == PcKey::Digit ? character.Character - '0' : character.Character;
}

const CharacterKey* FindCharacterKey(const PcKeyDown& key) {
  for (const CharacterKey& character : CharacterKeys)
    if (key.Key == character.Key && key.Number == NumberOf(character)) return &character;
  return nullptr;
}

// F1..F10, the keys of the PC keyboard's function row that reach the program.
std::optional<int> FunctionKeyIndex(const PcKeyDown& key) {
  if (key.Key == PcKey::Function && key.Number >= 1 && key.Number <= 10) return key.Number - 1;
  return std::nullopt;
}

// Alt+letter and Alt+digit wait for the text event: with AltGr the same keys type characters.
std::optional<KeyPress> MapAltKey(const PcKeyDown& key) {
  if (key.Key == PcKey::KeypadDigit) {
    KeyPress press = PressOf(KeyKind::AltKeypadDigit);
    press.Bytes[0] = static_cast<std::uint8_t>(key.Number);
    return press;
  }
  if (auto index = FunctionKeyIndex(key))
    return ExtendedKey(static_cast<std::uint8_t>(ScanCode::AltF1 + *index));
  KeyPress press = PressOf(KeyKind::AltKey);
  if (key.Key == PcKey::Letter) {
    press.Character = static_cast<char>(key.Number);
    press.Bytes[1] = LetterScanCodes[key.Number - 'a'];
    return press;
  }
  if (key.Key == PcKey::Digit) {
    press.Character = static_cast<char>('0' + key.Number);
    press.Bytes[1] = AltDigitScanCodes[key.Number];
    return press;
  }
  if (const CharacterKey* character = FindCharacterKey(key);
      character && character->AltScanCode != 0) {
    press.Character = character->Character;
    press.Bytes[1] = character->AltScanCode;
    return press;
  }
  return std::nullopt;  // other keys act as without Alt
}

std::optional<KeyPress> MapNavigationKey(const PcKeyDown& key) {
  const bool keypad =
      !key.NumLock && (key.Key == PcKey::KeypadDigit || key.Key == PcKey::KeypadPeriod);
  const int keypad_digit = key.Key == PcKey::KeypadPeriod ? 10 : key.Number;
  for (const NavigationKey& navigation : NavigationKeys) {
    const bool grey = navigation.Key != PcKey::Other && key.Key == navigation.Key;
    if (!grey && !(keypad && keypad_digit == navigation.KeypadDigit)) continue;
    if (key.Alt && grey) return ExtendedKey(navigation.AltScanCode);
    return ExtendedKey(key.Ctrl ? navigation.CtrlScanCode : navigation.ScanCode);
  }
  return std::nullopt;
}

std::optional<KeyPress> MapCommandKey(const PcKeyDown& key) {
  for (const CommandKey& command : CommandKeys) {
    if (key.Key == command.Key)
      return PressOfCode(key.Alt     ? command.Alt
                         : key.Ctrl  ? command.Ctrl
                         : key.Shift ? command.Shift
                                     : command.Plain);
  }
  return std::nullopt;
}

// Ctrl+Z and Ctrl+Shift+Z are the window's own; byte 26 stays on Alt and the numeric pad. So are
// Ctrl+Shift+C and Ctrl+Shift+V, which copy and paste text: Ctrl+C and Ctrl+V give their bytes.
KeyPress MapCtrlKey(const PcKeyDown& key) {
  if (key.Key == PcKey::Letter) {
    if (key.Number == 'z') return PressOf(key.Shift ? KeyKind::Redo : KeyKind::Undo);
    if (key.Shift && key.Number == 'c') return PressOf(KeyKind::CopyText);
    if (key.Shift && key.Number == 'v') return PressOf(KeyKind::PasteText);
    return Bytes(ControlCode(static_cast<char>(key.Number)));
  }
  if (const CharacterKey* character = FindCharacterKey(key)) return PressOfCode(character->Ctrl);
  return Nothing();  // Ctrl with any other character key types nothing
}

bool IsModifier(PcKey key) { return key == PcKey::Modifier || key == PcKey::Alt; }

}  // namespace

KeyPress MapKeyDown(const PcKeyDown& key) {
  if (key.Key == PcKey::Function && key.Number == 11) return PressOf(KeyKind::ToggleFullScreen);
  if ((key.Key == PcKey::Function && key.Number == 12) || key.Key == PcKey::PrintScreen)
    return PressOf(KeyKind::Screenshot);
  if (key.Key == PcKey::Pause) return key.Ctrl ? PressOf(KeyKind::Break) : Nothing();
  if (IsModifier(key.Key)) return PressOf(KeyKind::Typed);

  if (key.Alt) {
    // AltGr with a character key types what the layout puts there, and a dead key nothing
    // until the key it composes with: never an Alt code.
    if (auto press = MapAltKey(key))
      return key.AltGr && press->Kind == KeyKind::AltKey ? PressOf(KeyKind::Typed) : *press;
  }
  if (auto index = FunctionKeyIndex(key)) {
    const std::uint8_t first = key.Ctrl    ? ScanCode::CtrlF1
                               : key.Shift ? ScanCode::ShiftF1
                                           : ScanCode::F1;
    return ExtendedKey(static_cast<std::uint8_t>(first + *index));
  }
  if (auto press = MapNavigationKey(key)) return *press;
  if (auto press = MapCommandKey(key)) return *press;
  if (key.Ctrl && !key.Alt) return MapCtrlKey(key);
  return PressOf(KeyKind::Typed);
}

WindowAction KeyTranslator::KeyDown(const PcKeyDown& key) {
  SettlePendingAltKey();
  const KeyPress press = MapKeyDown(key);
  if (IsModifier(key.Key)) {
    if (key.Key == PcKey::Alt && !key.Repeat) {
      alt_digits_typed_ = false;
      alt_code_ = 0;
    }
    return WindowAction::None;
  }
  swallow_text_ = press.Kind != KeyKind::Typed && press.Kind != KeyKind::AltKey;
  switch (press.Kind) {
    case KeyKind::Typed: break;
    case KeyKind::Bytes:
      for (int index = 0; index < press.Count; ++index) keyboard_.Push(press.Bytes[index]);
      break;
    case KeyKind::AltKey:
      alt_key_pending_ = true;
      pending_alt_key_ = press;
      break;
    case KeyKind::AltKeypadDigit:
      if (key.Repeat) break;
      alt_code_ = (alt_code_ * 10 + press.Bytes[0]) % 256;
      alt_digits_typed_ = true;
      break;
    case KeyKind::Break: keyboard_.PushBreak(); break;
    case KeyKind::ToggleFullScreen:
      return key.Repeat ? WindowAction::None : WindowAction::ToggleFullScreen;
    case KeyKind::Screenshot: return key.Repeat ? WindowAction::None : WindowAction::Screenshot;
    case KeyKind::Undo: return WindowAction::Undo;
    case KeyKind::Redo: return WindowAction::Redo;
    // One copy or paste a press: a held key would paste the text again and again.
    case KeyKind::CopyText: return key.Repeat ? WindowAction::None : WindowAction::CopyText;
    case KeyKind::PasteText: return key.Repeat ? WindowAction::None : WindowAction::PasteText;
  }
  return WindowAction::None;
}

void KeyTranslator::KeyUp(PcKey key) {
  SettlePendingAltKey();
  if (key != PcKey::Alt || !alt_digits_typed_) return;
  // Code 0 would read as the first byte of a key without a character; the keyboard gave none.
  if (alt_code_ != ExtendedKeyPrefix) keyboard_.Push(static_cast<std::uint8_t>(alt_code_));
  alt_digits_typed_ = false;
  alt_code_ = 0;
  swallow_text_ = true;  // a system that composes the code itself sends it as text too
}

void KeyTranslator::TextInput(const char* utf8) {
  if (alt_key_pending_) {
    alt_key_pending_ = false;
    const bool own_character =
        std::strlen(utf8) == 1 &&
        std::tolower(static_cast<unsigned char>(utf8[0])) == pending_alt_key_.Character;
    if (own_character)
      keyboard_.PushKey({ExtendedKeyPrefix, pending_alt_key_.Bytes[1]});
    else
      PushText(utf8);
    return;
  }
  if (swallow_text_) {
    swallow_text_ = false;
    return;
  }
  PushText(utf8);
}

void KeyTranslator::SettlePendingAltKey() {
  if (!alt_key_pending_) return;
  alt_key_pending_ = false;
  keyboard_.PushKey({ExtendedKeyPrefix, pending_alt_key_.Bytes[1]});
}

void KeyTranslator::PushText(const char* utf8) {
  for (char byte : Utf8ToCp437(utf8)) keyboard_.Push(static_cast<std::uint8_t>(byte));
}

}  // namespace pagedit
