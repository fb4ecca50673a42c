// SDL key symbols and scan codes named as PC keys. The letter and the digit of a key are taken
// by position when the layout's key is not a Latin letter or a digit.
#include "platform/window/key_mapping.h"

namespace pagedit {
namespace {

struct NamedKey {
  SDL_Keycode Symbol;
  PcKey Key;
};

constexpr NamedKey NamedKeys[] = {
    {SDLK_HOME, PcKey::Home},       {SDLK_UP, PcKey::Up},           {SDLK_PAGEUP, PcKey::PageUp},
    {SDLK_LEFT, PcKey::Left},       {SDLK_RIGHT, PcKey::Right},     {SDLK_END, PcKey::End},
    {SDLK_DOWN, PcKey::Down},       {SDLK_PAGEDOWN, PcKey::PageDown}, {SDLK_INSERT, PcKey::Insert},
    {SDLK_DELETE, PcKey::Delete},   {SDLK_RETURN, PcKey::Enter},    {SDLK_RETURN2, PcKey::Enter},
    {SDLK_KP_ENTER, PcKey::Enter},  {SDLK_BACKSPACE, PcKey::Backspace}, {SDLK_TAB, PcKey::Tab},
    {SDLK_ESCAPE, PcKey::Escape},   {SDLK_PAUSE, PcKey::Pause},     {SDLK_PRINTSCREEN, PcKey::PrintScreen},
    {SDLK_KP_PERIOD, PcKey::KeypadPeriod}, {SDLK_LALT, PcKey::Alt}, {SDLK_RALT, PcKey::Alt},
    {SDLK_LCTRL, PcKey::Modifier},  {SDLK_RCTRL, PcKey::Modifier},  {SDLK_LSHIFT, PcKey::Modifier},
    {SDLK_RSHIFT, PcKey::Modifier}, {SDLK_LGUI, PcKey::Modifier},   {SDLK_RGUI, PcKey::Modifier},
    {SDLK_MODE, PcKey::Modifier},   {SDLK_CAPSLOCK, PcKey::Modifier}, {SDLK_NUMLOCKCLEAR, PcKey::Modifier},
    {SDLK_SCROLLLOCK, PcKey::Modifier},
};

PcKeyDown Named(PcKey key, int number = 0) { return {.Key = key, .Number = number}; }

// The first test that matches decides, so the order matters: keypad digits go by position ahead of
// all symbols, and for letters and digits the layout's symbol is tried before the position.
PcKeyDown KeyOf(const SDL_Keysym& key) {
  if (key.scancode == SDL_SCANCODE_PAUSE) return Named(PcKey::Pause);
  // SDL numbers the keypad's 1 to 9 in a row with 0 after 9, so 0 needs a test of its own. The
  // digit is given whatever Num Lock says; PcKeyOf passes the lock's state along.
  if (key.scancode >= SDL_SCANCODE_KP_1 && key.scancode <= SDL_SCANCODE_KP_9)
    return Named(PcKey::KeypadDigit, 1 + (key.scancode - SDL_SCANCODE_KP_1));
  if (key.scancode == SDL_SCANCODE_KP_0) return Named(PcKey::KeypadDigit, 0);
  if (key.sym >= SDLK_F1 && key.sym <= SDLK_F12) return Named(PcKey::Function, 1 + (key.sym - SDLK_F1));
  for (const NamedKey& named : NamedKeys)
    if (key.sym == named.Symbol) return Named(named.Key);
  // A letter's number is its lower-case character code, with Shift reported apart by PcKeyOf.
  if (key.sym >= SDLK_a && key.sym <= SDLK_z) return Named(PcKey::Letter, key.sym);
  // On a Cyrillic layout the symbol is no Latin letter, so the key in the place of A gives 'a'.
  if (key.scancode >= SDL_SCANCODE_A && key.scancode <= SDL_SCANCODE_Z)
    return Named(PcKey::Letter, 'a' + (key.scancode - SDL_SCANCODE_A));
  if (key.sym >= SDLK_0 && key.sym <= SDLK_9) return Named(PcKey::Digit, key.sym - SDLK_0);
  // On a French layout the top row's first key has the symbol '&', and its position makes it digit
  // 1.
  if (key.scancode >= SDL_SCANCODE_1 && key.scancode <= SDL_SCANCODE_9)
    return Named(PcKey::Digit, 1 + (key.scancode - SDL_SCANCODE_1));
  if (key.scancode == SDL_SCANCODE_0) return Named(PcKey::Digit, 0);
  return Named(PcKey::Other);
}

}  // namespace

PcKeyDown PcKeyOf(const SDL_KeyboardEvent& event) {
  PcKeyDown key = KeyOf(event.keysym);
  // Each mask covers the left and the right key, so either one sets the flag.
  key.Shift = (event.keysym.mod & KMOD_SHIFT) != 0;
  key.Ctrl = (event.keysym.mod & KMOD_CTRL) != 0;
  key.Alt = (event.keysym.mod & KMOD_ALT) != 0;
  key.NumLock = (event.keysym.mod & KMOD_NUM) != 0;
  key.Repeat = event.repeat != 0;
  return key;
}

}  // namespace pagedit
