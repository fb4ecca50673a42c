// The PC keyboard's bytes for SDL key and text events. A key that types a character gives it
// through text input (so the keyboard layout decides, é and ő included); keys without one give
// their bytes from the key event, and the text event that may follow is swallowed.
#include "platform/window/key_mapping.h"

#include <cctype>
#include <cstring>
#include <optional>
#include <string>

#include "platform/cp437.h"
#include "platform/key_codes.h"

namespace pagedit {
namespace {

// PC scan codes of the letters a..z.
constexpr std::uint8_t LetterScanCodes[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                              49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
constexpr std::uint8_t AltDigitScanCodes[10] = {129, 120, 121, 122, 123, 124, 125, 126, 127, 128};  // Alt+0..9

// The codes below are those of the 101-key keyboard: 0 and the scan code unless a byte is given.
struct Code {
  std::uint8_t Byte = 0, ScanCode = 0;  // both 0: the key gives nothing here
};
constexpr Code ScanCodeOf(std::uint8_t code) { return {0, code}; }
constexpr Code ByteOf(std::uint8_t byte) { return {byte, 0}; }
constexpr Code None{};

// The grey keys and the keypad's with Num Lock off. Alt with a keypad key types a code instead.
struct NavigationKey {
  SDL_Keycode Key, KeypadKey;
  std::uint8_t ScanCode, CtrlScanCode, AltScanCode;
};

constexpr NavigationKey NavigationKeys[] = {
    {SDLK_HOME, SDLK_KP_7, ScanCode::Home, 119, 151},
    {SDLK_UP, SDLK_KP_8, ScanCode::Up, 141, 152},
    {SDLK_PAGEUP, SDLK_KP_9, ScanCode::PgUp, 132, 153},
    {SDLK_LEFT, SDLK_KP_4, ScanCode::Left, 115, 155},
    {SDLK_UNKNOWN, SDLK_KP_5, ScanCode::KeypadCentre, 143, 0},
    {SDLK_RIGHT, SDLK_KP_6, ScanCode::Right, 116, 157},
    {SDLK_END, SDLK_KP_1, ScanCode::End, 117, 159},
    {SDLK_DOWN, SDLK_KP_2, ScanCode::Down, 145, 160},
    {SDLK_PAGEDOWN, SDLK_KP_3, ScanCode::PgDn, 118, 161},
    {SDLK_INSERT, SDLK_KP_0, ScanCode::Insert, 146, 162},
    {SDLK_DELETE, SDLK_KP_PERIOD, ScanCode::Delete, 147, 163},
};

// Keys without a character of their own.
struct CommandKey {
  SDL_Keycode Key;
  Code Plain, Shift, Ctrl, Alt;
};

constexpr Code EnterByte = ByteOf(CharacterCode::Enter), EscByte = ByteOf(CharacterCode::Esc);
constexpr Code BackspaceByte = ByteOf(CharacterCode::Backspace);

constexpr CommandKey CommandKeys[] = {
    {SDLK_RETURN, EnterByte, EnterByte, ByteOf(10), ScanCodeOf(ScanCode::Enter)},
    {SDLK_RETURN2, EnterByte, EnterByte, ByteOf(10), ScanCodeOf(ScanCode::Enter)},
    {SDLK_KP_ENTER, EnterByte, EnterByte, ByteOf(10), ScanCodeOf(166)},
    {SDLK_BACKSPACE, BackspaceByte, BackspaceByte, ByteOf(127), ScanCodeOf(ScanCode::Backspace)},
    {SDLK_TAB, ByteOf(CharacterCode::Tab), ScanCodeOf(ScanCode::Tab), ScanCodeOf(148), ScanCodeOf(165)},
    {SDLK_ESCAPE, EscByte, EscByte, EscByte, ScanCodeOf(ScanCode::Esc)},
};

// Keys that type a character and give a control byte with Ctrl or a code with Alt; the letters
// and the digits' Alt codes follow their own rule below. Position: where the key stands on a
// US keyboard, for a layout whose key there types no ASCII character.
struct CharacterKey {
  SDL_Keycode Key;
  SDL_Scancode Position;
  char Character;  // what it types alone, which some systems send with Alt too
  Code Ctrl;
  std::uint8_t AltScanCode;
};

constexpr CharacterKey CharacterKeys[] = {
    {SDLK_2, SDL_SCANCODE_2, '2', ScanCodeOf(3), 0},
    {SDLK_6, SDL_SCANCODE_6, '6', ByteOf(30), 0},
    {SDLK_MINUS, SDL_SCANCODE_MINUS, '-', ByteOf(31), 130},
    {SDLK_EQUALS, SDL_SCANCODE_EQUALS, '=', None, 131},
    {SDLK_LEFTBRACKET, SDL_SCANCODE_LEFTBRACKET, '[', EscByte, 26},
    {SDLK_RIGHTBRACKET, SDL_SCANCODE_RIGHTBRACKET, ']', ByteOf(29), 27},
    {SDLK_BACKSLASH, SDL_SCANCODE_BACKSLASH, '\\', ByteOf(28), 43},
    {SDLK_SEMICOLON, SDL_SCANCODE_SEMICOLON, ';', None, 39},
    {SDLK_QUOTE, SDL_SCANCODE_APOSTROPHE, '\'', None, 40},
    {SDLK_BACKQUOTE, SDL_SCANCODE_GRAVE, '`', None, 41},
    {SDLK_COMMA, SDL_SCANCODE_COMMA, ',', None, 51},
    {SDLK_PERIOD, SDL_SCANCODE_PERIOD, '.', None, 52},
    {SDLK_SLASH, SDL_SCANCODE_SLASH, '/', None, 53},
    {SDLK_KP_DIVIDE, SDL_SCANCODE_KP_DIVIDE, '/', ScanCodeOf(149), 164},
    {SDLK_KP_MULTIPLY, SDL_SCANCODE_KP_MULTIPLY, '*', ScanCodeOf(150), 55},
    {SDLK_KP_MINUS, SDL_SCANCODE_KP_MINUS, '-', ScanCodeOf(142), 74},
    {SDLK_KP_PLUS, SDL_SCANCODE_KP_PLUS, '+', ScanCodeOf(144), 78},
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

KeyPress PressOfCode(Code code) {
  if (code.Byte != 0) return Bytes(code.Byte);
  return code.ScanCode != 0 ? ExtendedKey(code.ScanCode) : Nothing();
}

// By the key the layout puts there; by position only where that key types no ASCII character.
const CharacterKey* FindCharacterKey(const SDL_Keysym& key) {
  for (const CharacterKey& character : CharacterKeys)
    if (key.sym == character.Key) return &character;
  if (key.sym >= ' ' && key.sym < 127) return nullptr;
  for (const CharacterKey& character : CharacterKeys)
    if (key.scancode == character.Position) return &character;
  return nullptr;
}

KeyPress PressOf(KeyKind kind) { return {.Kind = kind}; }

// The letter on the key; by position when the layout's key is not a Latin letter.
std::optional<char> LetterOf(const SDL_Keysym& key) {
  if (key.sym >= SDLK_a && key.sym <= SDLK_z) return static_cast<char>(key.sym);
  if (key.scancode >= SDL_SCANCODE_A && key.scancode <= SDL_SCANCODE_Z)
    return static_cast<char>('a' + (key.scancode - SDL_SCANCODE_A));
  return std::nullopt;
}

// A digit of the top row.
std::optional<char> DigitOf(const SDL_Keysym& key) {
  if (key.sym >= SDLK_0 && key.sym <= SDLK_9) return static_cast<char>(key.sym);
  if (key.scancode >= SDL_SCANCODE_1 && key.scancode <= SDL_SCANCODE_9)
    return static_cast<char>('1' + (key.scancode - SDL_SCANCODE_1));
  if (key.scancode == SDL_SCANCODE_0) return '0';
  return std::nullopt;
}

std::optional<int> KeypadDigitOf(SDL_Scancode scancode) {
  if (scancode >= SDL_SCANCODE_KP_1 && scancode <= SDL_SCANCODE_KP_9) return 1 + (scancode - SDL_SCANCODE_KP_1);
  if (scancode == SDL_SCANCODE_KP_0) return 0;
  return std::nullopt;
}

std::optional<int> FunctionKeyIndex(SDL_Keycode key) {
  if (key >= SDLK_F1 && key <= SDLK_F10) return key - SDLK_F1;
  return std::nullopt;
}

bool IsModifier(SDL_Keycode key) {
  switch (key) {
    case SDLK_LCTRL: case SDLK_RCTRL: case SDLK_LSHIFT: case SDLK_RSHIFT: case SDLK_LALT:
    case SDLK_RALT: case SDLK_LGUI: case SDLK_RGUI: case SDLK_MODE: case SDLK_CAPSLOCK:
    case SDLK_NUMLOCKCLEAR: case SDLK_SCROLLLOCK:
      return true;
    default:
      return false;
  }
}

bool IsAlt(SDL_Keycode key) { return key == SDLK_LALT || key == SDLK_RALT; }

// Alt+letter and Alt+digit wait for the text event: with AltGr the same keys type characters.
std::optional<KeyPress> MapAltKey(const SDL_Keysym& key) {
  if (auto digit = KeypadDigitOf(key.scancode)) {
    KeyPress press = PressOf(KeyKind::AltKeypadDigit);
    press.Bytes[0] = static_cast<std::uint8_t>(*digit);
    return press;
  }
  if (auto index = FunctionKeyIndex(key.sym)) return ExtendedKey(static_cast<std::uint8_t>(ScanCode::AltF1 + *index));
  KeyPress press = PressOf(KeyKind::AltKey);
  if (auto letter = LetterOf(key)) {
    press.Character = *letter;
    press.Bytes[1] = LetterScanCodes[*letter - 'a'];
    return press;
  }
  if (auto digit = DigitOf(key)) {
    press.Character = *digit;
    press.Bytes[1] = AltDigitScanCodes[*digit - '0'];
    return press;
  }
  if (const CharacterKey* character = FindCharacterKey(key); character && character->AltScanCode != 0) {
    press.Character = character->Character;
    press.Bytes[1] = character->AltScanCode;
    return press;
  }
  return std::nullopt;  // other keys act as without Alt
}

std::optional<KeyPress> MapNavigationKey(const SDL_Keysym& key, bool ctrl, bool alt) {
  const bool num_lock = (key.mod & KMOD_NUM) != 0;
  for (const NavigationKey& navigation : NavigationKeys) {
    const bool grey = navigation.Key != SDLK_UNKNOWN && key.sym == navigation.Key;
    if (!grey && !(key.sym == navigation.KeypadKey && !num_lock)) continue;
    if (alt && grey) return ExtendedKey(navigation.AltScanCode);
    return ExtendedKey(ctrl ? navigation.CtrlScanCode : navigation.ScanCode);
  }
  return std::nullopt;
}

std::optional<KeyPress> MapCommandKey(const SDL_Keysym& key, bool shift, bool ctrl, bool alt) {
  for (const CommandKey& command : CommandKeys) {
    if (key.sym == command.Key)
      return PressOfCode(alt ? command.Alt : ctrl ? command.Ctrl : shift ? command.Shift : command.Plain);
  }
  return std::nullopt;
}

}  // namespace

KeyPress MapKeyDown(const SDL_Keysym& key) {
  const bool shift = (key.mod & KMOD_SHIFT) != 0;
  const bool ctrl = (key.mod & KMOD_CTRL) != 0;
  const bool alt = (key.mod & KMOD_ALT) != 0;

  if (key.sym == SDLK_F11) return PressOf(KeyKind::ToggleFullScreen);
  if (key.sym == SDLK_F12 || key.sym == SDLK_PRINTSCREEN) return PressOf(KeyKind::Screenshot);
  if (key.sym == SDLK_PAUSE || key.scancode == SDL_SCANCODE_PAUSE) return ctrl ? PressOf(KeyKind::Break) : Nothing();
  if (IsModifier(key.sym)) return PressOf(KeyKind::Typed);

  if (alt) {
    if (auto press = MapAltKey(key)) return *press;
  }
  if (auto index = FunctionKeyIndex(key.sym)) {
    const std::uint8_t first = ctrl ? ScanCode::CtrlF1 : shift ? ScanCode::ShiftF1 : ScanCode::F1;
    return ExtendedKey(static_cast<std::uint8_t>(first + *index));
  }
  if (auto press = MapNavigationKey(key, ctrl, alt)) return *press;
  if (auto press = MapCommandKey(key, shift, ctrl, alt)) return *press;
  if (ctrl && !alt) {
    // Ctrl+Z and Ctrl+Shift+Z are the window's own; byte 26 stays on Alt and the numeric pad.
    if (auto letter = LetterOf(key)) {
      if (*letter == 'z') return PressOf(shift ? KeyKind::Redo : KeyKind::Undo);
      return Bytes(ControlCode(*letter));
    }
    if (const CharacterKey* character = FindCharacterKey(key)) return PressOfCode(character->Ctrl);
    return Nothing();  // Ctrl with any other character key types nothing
  }
  return PressOf(KeyKind::Typed);
}

WindowAction KeyTranslator::KeyDown(const SDL_KeyboardEvent& event) {
  SettlePendingAltKey();
  const KeyPress press = MapKeyDown(event.keysym);
  if (IsModifier(event.keysym.sym)) {
    if (IsAlt(event.keysym.sym) && !event.repeat) {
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
      if (event.repeat) break;
      alt_code_ = (alt_code_ * 10 + press.Bytes[0]) % 256;
      alt_digits_typed_ = true;
      break;
    case KeyKind::Break: keyboard_.PushBreak(); break;
    case KeyKind::ToggleFullScreen: return event.repeat ? WindowAction::None : WindowAction::ToggleFullScreen;
    case KeyKind::Screenshot: return event.repeat ? WindowAction::None : WindowAction::Screenshot;
    case KeyKind::Undo: return WindowAction::Undo;
    case KeyKind::Redo: return WindowAction::Redo;
  }
  return WindowAction::None;
}

void KeyTranslator::KeyUp(const SDL_KeyboardEvent& event) {
  SettlePendingAltKey();
  if (!IsAlt(event.keysym.sym) || !alt_digits_typed_) return;
  // Code 0 would read as the first byte of a key without a character; the keyboard gave none.
  if (alt_code_ != ExtendedKeyPrefix) keyboard_.Push(static_cast<std::uint8_t>(alt_code_));
  alt_digits_typed_ = false;
  alt_code_ = 0;
  swallow_text_ = true;  // a system that composes the code itself sends it as text too
}

void KeyTranslator::TextInput(const char* utf8) {
  if (alt_key_pending_) {
    alt_key_pending_ = false;
    const bool own_character = std::strlen(utf8) == 1 &&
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
