// The PC keyboard's bytes for key presses and typed text. A key that types a character gives it
// as text (so the keyboard layout decides, é and ő included); keys without one give their bytes
// from the key press, and the text that may follow is swallowed.
#include "platform/pc_keyboard.h"

#include <cctype>
#include <cstring>
#include <optional>

#include "platform/cp437.h"

namespace pagedit {
namespace {

// PC scan codes of the letters a..z.
constexpr std::uint8_t LetterScanCodes[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                              49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
constexpr std::uint8_t AltDigitScanCodes[10] = {129, 120, 121, 122, 123, 124, 125, 126, 127, 128};  // Alt+0..9

constexpr std::uint8_t F1ScanCode = 59, ShiftF1ScanCode = 84, CtrlF1ScanCode = 94, AltF1ScanCode = 104;

struct NavigationKey {
  PcKey Key;
  int KeypadDigit;  // the numeric-pad key that is this key while Num Lock is off; 10: the period
  std::uint8_t ScanCode, CtrlScanCode;
};

constexpr NavigationKey NavigationKeys[] = {
    {PcKey::Home, 7, 71, 119},    {PcKey::Up, 8, 72, 72},      {PcKey::PageUp, 9, 73, 132},
    {PcKey::Left, 4, 75, 115},    {PcKey::Right, 6, 77, 116},  {PcKey::End, 1, 79, 117},
    {PcKey::Down, 2, 80, 80},     {PcKey::PageDown, 3, 81, 118}, {PcKey::Insert, 0, 82, 82},
    {PcKey::Delete, 10, 83, 83},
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
  if (auto index = FunctionKeyIndex(key)) return ScanCode(static_cast<std::uint8_t>(AltF1ScanCode + *index));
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
  return std::nullopt;  // other keys act as without Alt
}

std::optional<KeyPress> MapNavigationKey(const PcKeyDown& key, bool ctrl) {
  const bool keypad = !key.NumLock && (key.Key == PcKey::KeypadDigit || key.Key == PcKey::KeypadPeriod);
  const int keypad_digit = key.Key == PcKey::KeypadPeriod ? 10 : key.Number;
  for (const NavigationKey& navigation : NavigationKeys) {
    if (key.Key == navigation.Key || (keypad && keypad_digit == navigation.KeypadDigit))
      return ScanCode(ctrl ? navigation.CtrlScanCode : navigation.ScanCode);
  }
  return std::nullopt;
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
    if (auto press = MapAltKey(key)) return *press;
  }
  if (auto index = FunctionKeyIndex(key)) {
    const std::uint8_t first = key.Ctrl ? CtrlF1ScanCode : key.Shift ? ShiftF1ScanCode : F1ScanCode;
    return ScanCode(static_cast<std::uint8_t>(first + *index));
  }
  if (auto press = MapNavigationKey(key, key.Ctrl)) return *press;

  switch (key.Key) {
    case PcKey::Enter: return Bytes(key.Ctrl ? 10 : 13);
    case PcKey::Backspace: return Bytes(key.Ctrl ? 127 : 8);
    case PcKey::Tab: return key.Shift ? ScanCode(15) : Bytes(9);
    case PcKey::Escape: return Bytes(27);
    default: break;
  }
  if (key.Ctrl && !key.Alt) {
    if (key.Key == PcKey::Letter) return Bytes(static_cast<std::uint8_t>(key.Number - 'a' + 1));
    return Nothing();  // Ctrl with a character key types nothing
  }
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
    case KeyKind::ToggleFullScreen: return key.Repeat ? WindowAction::None : WindowAction::ToggleFullScreen;
    case KeyKind::Screenshot: return key.Repeat ? WindowAction::None : WindowAction::Screenshot;
  }
  return WindowAction::None;
}

void KeyTranslator::KeyUp(PcKey key) {
  SettlePendingAltKey();
  if (key != PcKey::Alt || !alt_digits_typed_) return;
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
