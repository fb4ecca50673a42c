// The PC keyboard's codes. A key with a character gives one byte, its code page 437 code; a key
// without one gives two, ExtendedKeyPrefix and then its scan code. The key table sees the one
// byte, or the scan code plus 128 kept in 8 bits (ExtendedKeyCode).
#pragma once

#include <cstdint>

namespace pagedit {

constexpr std::uint8_t ExtendedKeyPrefix = 0;

// The bytes of the keys with a character that the program names.
namespace CharacterCode {
constexpr std::uint8_t Backspace = 8, Tab = 9, Enter = 13, Esc = 27;
}  // namespace CharacterCode

// Ctrl with a letter gives the letter's place in the alphabet, Ctrl+A 1 to Ctrl+Z 26.
constexpr std::uint8_t ControlCode(char letter) {
  const char upper =
      letter >= 'a' && letter <= 'z' ? static_cast<char>(letter - 'a' + 'A') : letter;
  return static_cast<std::uint8_t>(upper - 'A' + 1);
}

// The second byte of the keys without a character.
namespace ScanCode {
constexpr std::uint8_t Esc = 1, Backspace = 14, Tab = 15, Enter = 28;
// F1 to F10 follow one another, alone and with Shift, Ctrl or Alt.
constexpr std::uint8_t F1 = 59, F2 = 60, F3 = 61, F4 = 62, F5 = 63, F6 = 64, F7 = 65, F8 = 66,
                       F9 = 67, F10 = 68;
constexpr std::uint8_t ShiftF1 = 84, CtrlF1 = 94, AltF1 = 104;
constexpr std::uint8_t Home = 71, Up = 72, PgUp = 73, Left = 75, KeypadCentre = 76, Right = 77,
                       End = 79, Down = 80, PgDn = 81, Insert = 82, Delete = 83;
}  // namespace ScanCode

// Scan codes of 128 and more wrap around: scan code 129 reads as Ctrl+A.
constexpr std::uint8_t ExtendedKeyCode(std::uint8_t scan_code) {
  return static_cast<std::uint8_t>(scan_code + 128);
}

// The codes the key table sees for the keys without a character.
namespace KeyCode {
constexpr std::uint8_t F1 = ExtendedKeyCode(ScanCode::F1), F2 = ExtendedKeyCode(ScanCode::F2),
                       F3 = ExtendedKeyCode(ScanCode::F3), F4 = ExtendedKeyCode(ScanCode::F4),
                       F5 = ExtendedKeyCode(ScanCode::F5), F6 = ExtendedKeyCode(ScanCode::F6),
                       F7 = ExtendedKeyCode(ScanCode::F7), F8 = ExtendedKeyCode(ScanCode::F8),
                       F9 = ExtendedKeyCode(ScanCode::F9), F10 = ExtendedKeyCode(ScanCode::F10);
constexpr std::uint8_t Home = ExtendedKeyCode(ScanCode::Home), Up = ExtendedKeyCode(ScanCode::Up),
                       Left = ExtendedKeyCode(ScanCode::Left),
                       Right = ExtendedKeyCode(ScanCode::Right),
                       End = ExtendedKeyCode(ScanCode::End), Down = ExtendedKeyCode(ScanCode::Down),
                       Insert = ExtendedKeyCode(ScanCode::Insert);
}  // namespace KeyCode

}  // namespace pagedit
