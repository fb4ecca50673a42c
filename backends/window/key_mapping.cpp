// SDL key symbols and scan codes named as PC keys. The letter and the digit of a key are taken
// by position when the layout's key is not a Latin letter or a digit.
#include "backends/window/key_mapping.h"

#include <optional>

namespace pagedit {
namespace {

// Turns one SDL key event into a PC key in two stages: the key is first identified through a chain
// of table searches and range tests where the first match wins, then the modifier, lock and repeat
// flags are filled in. Symbols are tried before positions within each group, so the user's layout
// decides wherever it gives a usable answer. A key that nothing matches still yields a result,
// named Other.
struct NamedKey {
  SDL_Keycode Symbol;
  PcKey Key;
};

// Matched by symbol alone. Left and right Alt merge into one key, and the remaining modifiers and
// locks into another, so their side is lost here.
constexpr NamedKey NamedKeys[] = {
    {SDLK_HOME, PcKey::Home},
    {SDLK_UP, PcKey::Up},
    {SDLK_PAGEUP, PcKey::PageUp},
    {SDLK_LEFT, PcKey::Left},
    {SDLK_RIGHT, PcKey::Right},
    {SDLK_END, PcKey::End},
    {SDLK_DOWN, PcKey::Down},
    {SDLK_PAGEDOWN, PcKey::PageDown},
    {SDLK_INSERT, PcKey::Insert},
    {SDLK_DELETE, PcKey::Delete},
    {SDLK_RETURN, PcKey::Enter},
    {SDLK_RETURN2, PcKey::Enter},
    {SDLK_KP_ENTER, PcKey::KeypadEnter},
    {SDLK_BACKSPACE, PcKey::Backspace},
    {SDLK_TAB, PcKey::Tab},
    {SDLK_ESCAPE, PcKey::Escape},
    {SDLK_PAUSE, PcKey::Pause},
    {SDLK_PRINTSCREEN, PcKey::PrintScreen},
    {SDLK_KP_PERIOD, PcKey::KeypadPeriod},
    {SDLK_LALT, PcKey::Alt},
    {SDLK_RALT, PcKey::Alt},
    {SDLK_LCTRL, PcKey::Modifier},
    {SDLK_RCTRL, PcKey::Modifier},
    {SDLK_LSHIFT, PcKey::Modifier},
    {SDLK_RSHIFT, PcKey::Modifier},
    {SDLK_LGUI, PcKey::Modifier},
    {SDLK_RGUI, PcKey::Modifier},
    {SDLK_MODE, PcKey::Modifier},
    {SDLK_CAPSLOCK, PcKey::Modifier},
    {SDLK_NUMLOCKCLEAR, PcKey::Modifier},
    {SDLK_SCROLLLOCK, PcKey::Modifier},
};

// The keys that type punctuation, by their place on a US keyboard, and the keypad's operators.
struct CharacterKey {
  SDL_Keycode Symbol;
  // Compared only in the second search, after the letter and digit tests have failed.
  SDL_Scancode Position;
  PcKey Key;
  // Travels in the result's Number; Key is what tells a keypad minus from the one in the main
  // block.
  char Character;
};

constexpr CharacterKey CharacterKeys[] = {
    {SDLK_MINUS, SDL_SCANCODE_MINUS, PcKey::Punctuation, '-'},
    {SDLK_EQUALS, SDL_SCANCODE_EQUALS, PcKey::Punctuation, '='},
    {SDLK_LEFTBRACKET, SDL_SCANCODE_LEFTBRACKET, PcKey::Punctuation, '['},
    {SDLK_RIGHTBRACKET, SDL_SCANCODE_RIGHTBRACKET, PcKey::Punctuation, ']'},
    {SDLK_BACKSLASH, SDL_SCANCODE_BACKSLASH, PcKey::Punctuation, '\\'},
    {SDLK_SEMICOLON, SDL_SCANCODE_SEMICOLON, PcKey::Punctuation, ';'},
    {SDLK_QUOTE, SDL_SCANCODE_APOSTROPHE, PcKey::Punctuation, '\''},
    {SDLK_BACKQUOTE, SDL_SCANCODE_GRAVE, PcKey::Punctuation, '`'},
    {SDLK_COMMA, SDL_SCANCODE_COMMA, PcKey::Punctuation, ','},
    {SDLK_PERIOD, SDL_SCANCODE_PERIOD, PcKey::Punctuation, '.'},
    {SDLK_SLASH, SDL_SCANCODE_SLASH, PcKey::Punctuation, '/'},
    {SDLK_KP_DIVIDE, SDL_SCANCODE_KP_DIVIDE, PcKey::KeypadOperator, '/'},
    {SDLK_KP_MULTIPLY, SDL_SCANCODE_KP_MULTIPLY, PcKey::KeypadOperator, '*'},
    {SDLK_KP_MINUS, SDL_SCANCODE_KP_MINUS, PcKey::KeypadOperator, '-'},
    {SDLK_KP_PLUS, SDL_SCANCODE_KP_PLUS, PcKey::KeypadOperator, '+'},
};

// Number holds a digit, a function key's number or a character code, depending on the key; the
// flags keep their defaults until PcKeyOf sets them.
PcKeyDown Named(PcKey key, int number = 0) { return {.Key = key, .Number = number}; }

// By the key the layout puts there; by position only where that key types no ASCII character
// (Ctrl+ő where [ stands gives Ctrl+[).
std::optional<PcKeyDown> CharacterKeyOf(const SDL_Keysym& key, bool by_position) {
  for (const CharacterKey& character : CharacterKeys)
    if (by_position ? key.scancode == character.Position : key.sym == character.Symbol)
      return Named(character.Key, character.Character);
  return std::nullopt;
}

PcKeyDown KeyOf(const SDL_Keysym& key) {
  if (key.scancode == SDL_SCANCODE_PAUSE) return Named(PcKey::Pause);
  // SDL numbers the keypad 1 to 9 and then 0, so zero needs its own test; KP_7 gives 1 + 6 = 7.
  if (key.scancode >= SDL_SCANCODE_KP_1 && key.scancode <= SDL_SCANCODE_KP_9)
    return Named(PcKey::KeypadDigit, 1 + (key.scancode - SDL_SCANCODE_KP_1));
  if (key.scancode == SDL_SCANCODE_KP_0) return Named(PcKey::KeypadDigit, 0);
  if (key.sym >= SDLK_F1 && key.sym <= SDLK_F12)
    return Named(PcKey::Function, 1 + (key.sym - SDLK_F1));
  for (const NamedKey& named : NamedKeys)
    if (key.sym == named.Symbol) return Named(named.Key);
  // Must precede the position tests for letters: on a French layout the key at M types a comma,
  // and would otherwise be named the letter m.
  if (auto character = CharacterKeyOf(key, false)) return *character;
  if (key.sym >= SDLK_a && key.sym <= SDLK_z) return Named(PcKey::Letter, key.sym);
  // A Cyrillic й stands at Q, 16 places after A, and so becomes 'q'.
  if (key.scancode >= SDL_SCANCODE_A && key.scancode <= SDL_SCANCODE_Z)
    return Named(PcKey::Letter, 'a' + (key.scancode - SDL_SCANCODE_A));
  // A French top row has & where 1 stands: the symbol is no digit, so the position gives 1.
  if (key.sym >= SDLK_0 && key.sym <= SDLK_9) return Named(PcKey::Digit, key.sym - SDLK_0);
  if (key.scancode >= SDL_SCANCODE_1 && key.scancode <= SDL_SCANCODE_9)
    return Named(PcKey::Digit, 1 + (key.scancode - SDL_SCANCODE_1));
  if (key.scancode == SDL_SCANCODE_0) return Named(PcKey::Digit, 0);
  // ő is 337, outside 32 to 126, so its position may decide; a layout's own '!' is inside, and
  // ends as Other.
  const bool types_ascii = key.sym >= ' ' && key.sym < 127;
  if (auto character = CharacterKeyOf(key, true); character && !types_ascii) return *character;
  return Named(PcKey::Other);
}

}  // namespace

PcKeyDown PcKeyOf(const SDL_KeyboardEvent& event, bool alt_gr_held) {
  PcKeyDown key = KeyOf(event.keysym);
  key.Shift = (event.keysym.mod & KMOD_SHIFT) != 0;
  key.Ctrl = (event.keysym.mod & KMOD_CTRL) != 0;
  key.Alt = (event.keysym.mod & KMOD_ALT) != 0;
  // Left Alt held together with AltGr clears this flag, leaving only Alt set.
  key.AltGr = alt_gr_held && (event.keysym.mod & KMOD_LALT) == 0;
  key.NumLock = (event.keysym.mod & KMOD_NUM) != 0;
  key.Repeat = event.repeat != 0;
  return key;
}

}  // namespace pagedit
