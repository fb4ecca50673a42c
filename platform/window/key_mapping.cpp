// The PC keyboard's bytes for SDL key and text events. A key that types a character gives it
// through text input (so the keyboard layout decides, é and ő included); keys without one give
// their bytes from the key event, and the text event that may follow is swallowed.
#include "platform/window/key_mapping.h"

#include <cctype>
#include <cstring>
#include <optional>
#include <string>

#include "platform/cp437.h"

namespace pagedit {
namespace {

// PC scan codes of the letters a..z.
constexpr std::uint8_t LetterScanCodes[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                              49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
constexpr std::uint8_t AltDigitScanCodes[10] = {129, 120, 121, 122, 123, 124, 125, 126, 127, 128};  // Alt+0..9

constexpr std::uint8_t F1ScanCode = 59, ShiftF1ScanCode = 84, CtrlF1ScanCode = 94, AltF1ScanCode = 104;

struct NavigationKey {
  SDL_Keycode Key, KeypadKey;
  std::uint8_t ScanCode, CtrlScanCode;
};

constexpr NavigationKey NavigationKeys[] = {
    {SDLK_HOME, SDLK_KP_7, 71, 119},     {SDLK_UP, SDLK_KP_8, 72, 72},
    {SDLK_PAGEUP, SDLK_KP_9, 73, 132},   {SDLK_LEFT, SDLK_KP_4, 75, 115},
    {SDLK_RIGHT, SDLK_KP_6, 77, 116},    {SDLK_END, SDLK_KP_1, 79, 117},
    {SDLK_DOWN, SDLK_KP_2, 80, 80},      {SDLK_PAGEDOWN, SDLK_KP_3, 81, 118},
    {SDLK_INSERT, SDLK_KP_0, 82, 82},    {SDLK_DELETE, SDLK_KP_PERIOD, 83, 83},
};

KeyPress Bytes(std::uint8_t byte) {
  KeyPress press{.Kind = KeyKind::Bytes, .Count = 1};
  press.Bytes[0] = byte;
  return press;
}

KeyPress ScanCode(std::uint8_t code) {
  KeyPress press{.Kind = KeyKind::Bytes, .Count = 2};
  press.Bytes[1] = code;
  return press;
}

KeyPress Nothing() { return {.Kind = KeyKind::Bytes, .Count = 0}; }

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
  if (auto index = FunctionKeyIndex(key.sym)) return ScanCode(static_cast<std::uint8_t>(AltF1ScanCode + *index));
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
  return std::nullopt;  // other keys act as without Alt
}

std::optional<KeyPress> MapNavigationKey(const SDL_Keysym& key, bool ctrl) {
  const bool num_lock = (key.mod & KMOD_NUM) != 0;
  for (const NavigationKey& navigation : NavigationKeys) {
    if (key.sym == navigation.Key || (key.sym == navigation.KeypadKey && !num_lock))
      return ScanCode(ctrl ? navigation.CtrlScanCode : navigation.ScanCode);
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
    const std::uint8_t first = ctrl ? CtrlF1ScanCode : shift ? ShiftF1ScanCode : F1ScanCode;
    return ScanCode(static_cast<std::uint8_t>(first + *index));
  }
  if (auto press = MapNavigationKey(key, ctrl)) return *press;

  switch (key.sym) {
    case SDLK_RETURN: case SDLK_RETURN2: case SDLK_KP_ENTER: return Bytes(ctrl ? 10 : 13);
    case SDLK_BACKSPACE: return Bytes(ctrl ? 127 : 8);
    case SDLK_TAB: return shift ? ScanCode(15) : Bytes(9);
    case SDLK_ESCAPE: return Bytes(27);
    default: break;
  }
  if (ctrl && !alt) {
    if (auto letter = LetterOf(key)) return Bytes(static_cast<std::uint8_t>(*letter - 'a' + 1));
    return Nothing();  // Ctrl with a character key types nothing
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
  }
  return WindowAction::None;
}

void KeyTranslator::KeyUp(const SDL_KeyboardEvent& event) {
  SettlePendingAltKey();
  if (!IsAlt(event.keysym.sym) || !alt_digits_typed_) return;
  // Code 0 would read as the first byte of a key without a character; the keyboard gave none.
  if (alt_code_ != 0) keyboard_.Push(static_cast<std::uint8_t>(alt_code_));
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
      keyboard_.PushKey({0, pending_alt_key_.Bytes[1]});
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
  keyboard_.PushKey({0, pending_alt_key_.Bytes[1]});
}

void KeyTranslator::PushText(const char* utf8) {
  for (char byte : Utf8ToCp437(utf8)) keyboard_.Push(static_cast<std::uint8_t>(byte));
}

}  // namespace pagedit
