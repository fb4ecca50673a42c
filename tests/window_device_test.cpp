// The window backend on SDL's offscreen video driver: made-up SDL events in, bytes in the
// keyboard buffer and mouse driver state out; and the conversion of changed rows to pixels.
#include "backends/window/window_device.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "backends/recorder/script_recorder.h"
#include "backends/script/script_device.h"
#include "backends/script/script_parser.h"
#include "backends/window/display_connection.h"
#include "backends/window/frame_presenter.h"
#include "drawing/paint_tools.h"
#include "loop/main_loop.h"
#include "loop/startup.h"
#include "loop/state_listing.h"
#include "pc/pc_keyboard.h"
#include "pc/program_exit.h"
#include "scripted_session.h"
#include "session/editing_session.h"
#include "text/page_text.h"

namespace pagedit {
namespace {

namespace fs = std::filesystem;

// One made-up event: a key going down or up, or typed text.
struct Step {
  enum { Down, Up, Text } What;
  SDL_Keycode Key = SDLK_UNKNOWN;
  Uint16 Mod = KMOD_NONE;
  const char* Utf8 = "";
  bool Repeat = false;
  SDL_Scancode Position = SDL_SCANCODE_UNKNOWN;  // unknown: where the key stands on a US keyboard
};

Step Down(SDL_Keycode key, Uint16 mod = KMOD_NONE) { return {Step::Down, key, mod}; }
Step Repeat(SDL_Keycode key, Uint16 mod = KMOD_NONE) { return {Step::Down, key, mod, "", true}; }
Step Up(SDL_Keycode key, Uint16 mod = KMOD_NONE) { return {Step::Up, key, mod}; }
Step Text(const char* utf8) { return {.What = Step::Text, .Utf8 = utf8}; }

// A key that types: its key event, the text event the system sends with it, the release.
std::vector<Step> Type(SDL_Keycode key, const char* utf8, Uint16 mod = KMOD_NONE) {
  return {Down(key, mod), Text(utf8), Up(key, mod)};
}
// A key whose press brings no text event.
std::vector<Step> Tap(SDL_Keycode key, Uint16 mod = KMOD_NONE) {
  return {Down(key, mod), Up(key, mod)};
}
// The same for a key of another layout, at the place of a US key.
std::vector<Step> TapAt(SDL_Keycode key, SDL_Scancode position, Uint16 mod) {
  return {{Step::Down, key, mod, "", false, position}, {Step::Up, key, mod, "", false, position}};
}

std::vector<Step> Join(std::initializer_list<std::vector<Step>> parts) {
  std::vector<Step> steps;
  for (const auto& part : parts) steps.insert(steps.end(), part.begin(), part.end());
  return steps;
}

void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }

void PushStep(const Step& step, std::uint32_t window) {
  SDL_Event event{};
  if (step.What == Step::Text) {
    event.type = SDL_TEXTINPUT;
    event.text.windowID = window;
    std::strncpy(event.text.text, step.Utf8, sizeof event.text.text - 1);
  } else {
    event.type = step.What == Step::Down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.windowID = window;
    event.key.state = step.What == Step::Down ? SDL_PRESSED : SDL_RELEASED;
    event.key.repeat = step.Repeat ? 1 : 0;
    event.key.keysym.sym = step.Key;
    event.key.keysym.scancode =
        step.Position != SDL_SCANCODE_UNKNOWN ? step.Position : SDL_GetScancodeFromKey(step.Key);
    event.key.keysym.mod = step.Mod;
  }
  Push(event);
}

class WindowDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    directory_ = fs::temp_directory_path() / ("pagedit-window-test-" + std::to_string(getpid()));
    fs::create_directories(directory_);
    previous_directory_ = fs::current_path();
    fs::current_path(directory_);  // screenshots land here
    std::string error;
    device_ = WindowDevice::Open(screen_, error);
    ASSERT_NE(device_, nullptr) << error;
    device_->AtPollPoint();  // the main loop is running: input is taken in at hand-back points
  }

  void TearDown() override {
    device_.reset();
    fs::current_path(previous_directory_);
    fs::remove_all(directory_);
  }

  std::vector<int> BytesAfter(const std::vector<Step>& steps) {
    for (const Step& step : steps) PushStep(step, device_->WindowId());
    device_->AtPollPoint();
    std::vector<int> bytes;
    while (device_->KeyAvailable() && !device_->Keyboard().BreakPending())
      bytes.push_back(device_->ReadKeyByte());
    return bytes;
  }

  void PushMouse(Uint32 type, int x, int y, Uint8 button = 0) {
    SDL_Event event{};
    event.type = type;
    if (type == SDL_MOUSEMOTION) {
      event.motion.windowID = device_->WindowId();
      event.motion.x = x;
      event.motion.y = y;
    } else {
      event.button.windowID = device_->WindowId();
      event.button.button = button;
      event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
      event.button.clicks = 1;
      event.button.x = x;
      event.button.y = y;
    }
    Push(event);
  }

  SDL_Window* Window() const { return SDL_GetWindowFromID(device_->WindowId()); }

  Surface screen_;
  std::unique_ptr<WindowDevice> device_;
  fs::path directory_, previous_directory_;
};

struct KeyCase {
  const char* Name;
  std::vector<Step> Steps;
  std::vector<int> Bytes;
};

TEST_F(WindowDeviceTest, KeysGiveTheBytesOfAPcKeyboard) {
  const KeyCase cases[] = {
      {"letter", Type(SDLK_a, "a"), {'a'}},
      {"shifted letter", Type(SDLK_a, "A", KMOD_LSHIFT), {'A'}},
      {"é through text input", Type(0xE9, "é"), {0x82}},
      {"ő becomes ô", Type(0x151, "ő"), {0x93}},
      {"Ű becomes Ü", Type(0x170, "Ű", KMOD_LSHIFT), {0x9A}},
      {"AltGr character",
       Join({{Down(SDLK_RALT, KMOD_RALT)}, Type(SDLK_q, "\\", KMOD_RALT), {Up(SDLK_RALT)}}),
       {'\\'}},
      {"Ctrl+A", Tap(SDLK_a, KMOD_LCTRL), {1}},
      {"Ctrl+Y", Tap(SDLK_y, KMOD_RCTRL), {25}},
      {"Ctrl+Z is the window's undo", Tap(SDLK_z, KMOD_RCTRL), {}},
      {"Ctrl+Shift+Z is the window's redo", Tap(SDLK_z, KMOD_RCTRL | KMOD_LSHIFT), {}},
      {"Ctrl+Shift+C is the window's copy of the text", Tap(SDLK_c, KMOD_LCTRL | KMOD_LSHIFT), {}},
      {"Ctrl+Shift+V is the window's paste of a text", Tap(SDLK_v, KMOD_LCTRL | KMOD_LSHIFT), {}},
      {"Alt+keypad 2 6 types what Ctrl+Z typed",
       Join({{Down(SDLK_LALT, KMOD_LALT)},
             Tap(SDLK_KP_2, KMOD_LALT),
             Tap(SDLK_KP_6, KMOD_LALT),
             {Up(SDLK_LALT)}}),
       {26}},
      {"Ctrl+digit types nothing", Type(SDLK_1, "1", KMOD_LCTRL), {}},
      {"Backspace", Tap(SDLK_BACKSPACE), {8}},
      {"Tab", Tap(SDLK_TAB), {9}},
      {"Enter", Tap(SDLK_RETURN), {13}},
      {"keypad Enter", Tap(SDLK_KP_ENTER), {13}},
      {"Esc", Tap(SDLK_ESCAPE), {27}},
      {"F1", Tap(SDLK_F1), {0, 59}},
      {"F10", Tap(SDLK_F10), {0, 68}},
      {"Shift+F1", Tap(SDLK_F1, KMOD_LSHIFT), {0, 84}},
      {"Ctrl+F10", Tap(SDLK_F10, KMOD_LCTRL), {0, 103}},
      {"Alt+F1", Tap(SDLK_F1, KMOD_LALT), {0, 104}},
      {"Up", Tap(SDLK_UP), {0, 72}},
      {"Left", Tap(SDLK_LEFT), {0, 75}},
      {"Home", Tap(SDLK_HOME), {0, 71}},
      {"PgDn", Tap(SDLK_PAGEDOWN), {0, 81}},
      {"Delete", Tap(SDLK_DELETE), {0, 83}},
      {"keypad 8 without Num Lock", Tap(SDLK_KP_8), {0, 72}},
      {"keypad 8 with Num Lock", Type(SDLK_KP_8, "8", KMOD_NUM), {'8'}},
      {"Alt+X, no text", Tap(SDLK_x, KMOD_LALT), {0, 45}},
      {"Alt+X with its own text", Type(SDLK_x, "x", KMOD_LALT), {0, 45}},
      {"Alt+Q", Tap(SDLK_q, KMOD_LALT), {0, 16}},
      {"Alt+M", Tap(SDLK_m, KMOD_LALT), {0, 50}},
      {"Alt+1", Tap(SDLK_1, KMOD_LALT), {0, 120}},
      {"Alt+0", Tap(SDLK_0, KMOD_LALT), {0, 129}},
      {"Alt+keypad 2 0 0",
       Join({{Down(SDLK_LALT, KMOD_LALT)},
             Type(SDLK_KP_2, "2", KMOD_LALT | KMOD_NUM),
             Tap(SDLK_KP_0, KMOD_LALT),
             Tap(SDLK_KP_0, KMOD_LALT),
             {Up(SDLK_LALT)}}),
       {200}},
      {"Alt+keypad 3 0 0 wraps",
       Join({{Down(SDLK_LALT, KMOD_LALT)},
             Tap(SDLK_KP_3, KMOD_LALT),
             Tap(SDLK_KP_0, KMOD_LALT),
             Tap(SDLK_KP_0, KMOD_LALT),
             {Up(SDLK_LALT)}}),
       {300 % 256}},
      {"Alt alone", {Down(SDLK_LALT, KMOD_LALT), Up(SDLK_LALT)}, {}},
      {"Shift alone", {Down(SDLK_LSHIFT, KMOD_LSHIFT), Up(SDLK_LSHIFT)}, {}},
      {"F11", Tap(SDLK_F11), {}},
      {"F11 again", Tap(SDLK_F11), {}},
      {"F12", Tap(SDLK_F12), {}},
      {"Pause without Ctrl", Tap(SDLK_PAUSE), {}},
      {"repeated arrow", {Down(SDLK_LEFT), Repeat(SDLK_LEFT), Up(SDLK_LEFT)}, {0, 75, 0, 75}},
      {"repeated letter",
       {Down(SDLK_b), Text("b"), Repeat(SDLK_b), Text("b"), Up(SDLK_b)},
       {'b', 'b'}},
  };
  for (const KeyCase& key_case : cases) {
    SCOPED_TRACE(key_case.Name);
    EXPECT_EQ(BytesAfter(key_case.Steps), key_case.Bytes);
  }
}

// Ctrl and Alt with the keys beyond the letters: the control bytes and the codes of the 101-key
// keyboard, also on a layout that has other characters on those keys.
TEST_F(WindowDeviceTest, ModifiedKeysGiveTheCodesOfThe101KeyKeyboard) {
  constexpr Uint16 Ctrl = KMOD_LCTRL, Alt = KMOD_LALT, Shift = KMOD_LSHIFT;
  const KeyCase cases[] = {
      {"Ctrl+2", Type(SDLK_2, "2", Ctrl), {0, 3}},
      {"Ctrl+@ (Shift+2)", Type(SDLK_2, "@", Ctrl | Shift), {0, 3}},
      {"Ctrl+6", Type(SDLK_6, "6", Ctrl), {30}},
      {"Ctrl+[", Type(SDLK_LEFTBRACKET, "[", Ctrl), {27}},
      {"Ctrl+\\", Type(SDLK_BACKSLASH, "\\", Ctrl), {28}},
      {"Ctrl+]", Type(SDLK_RIGHTBRACKET, "]", Ctrl), {29}},
      {"Ctrl+-", Type(SDLK_MINUS, "-", Ctrl), {31}},
      {"Ctrl+_ (Shift+-)", Tap(SDLK_MINUS, Ctrl | Shift), {31}},
      {"Ctrl+ő, where [ stands", TapAt(0x151, SDL_SCANCODE_LEFTBRACKET, Ctrl), {27}},
      {"Ctrl+=", Tap(SDLK_EQUALS, Ctrl), {}},
      {"Ctrl+Enter", Tap(SDLK_RETURN, Ctrl), {10}},
      {"Ctrl+Backspace", Tap(SDLK_BACKSPACE, Ctrl), {127}},
      {"Ctrl+Tab", Tap(SDLK_TAB, Ctrl), {0, 148}},
      {"Shift+Tab", Tap(SDLK_TAB, Shift), {0, 15}},
      {"Ctrl+Left", Tap(SDLK_LEFT, Ctrl), {0, 115}},
      {"Ctrl+Right", Tap(SDLK_RIGHT, Ctrl), {0, 116}},
      {"Ctrl+Up", Tap(SDLK_UP, Ctrl), {0, 141}},
      {"Ctrl+Down", Tap(SDLK_DOWN, Ctrl), {0, 145}},
      {"Ctrl+Home", Tap(SDLK_HOME, Ctrl), {0, 119}},
      {"Ctrl+End", Tap(SDLK_END, Ctrl), {0, 117}},
      {"Ctrl+PgUp", Tap(SDLK_PAGEUP, Ctrl), {0, 132}},
      {"Ctrl+PgDn", Tap(SDLK_PAGEDOWN, Ctrl), {0, 118}},
      {"Ctrl+Insert", Tap(SDLK_INSERT, Ctrl), {0, 146}},
      {"Ctrl+Delete", Tap(SDLK_DELETE, Ctrl), {0, 147}},
      {"keypad 5 without Num Lock", Tap(SDLK_KP_5), {0, 76}},
      {"Ctrl+keypad 5", Tap(SDLK_KP_5, Ctrl), {0, 143}},
      {"Ctrl+keypad Up", Tap(SDLK_KP_8, Ctrl), {0, 141}},
      {"keypad /", Type(SDLK_KP_DIVIDE, "/", KMOD_NUM), {'/'}},
      {"Ctrl+keypad /", Tap(SDLK_KP_DIVIDE, Ctrl), {0, 149}},
      {"Ctrl+keypad *", Tap(SDLK_KP_MULTIPLY, Ctrl), {0, 150}},
      {"Ctrl+keypad -", Tap(SDLK_KP_MINUS, Ctrl), {0, 142}},
      {"Ctrl+keypad +", Tap(SDLK_KP_PLUS, Ctrl), {0, 144}},
      {"Alt+keypad /", Tap(SDLK_KP_DIVIDE, Alt), {0, 164}},
      {"Alt+keypad * with its own text", Type(SDLK_KP_MULTIPLY, "*", Alt), {0, 55}},
      {"Alt+keypad -", Tap(SDLK_KP_MINUS, Alt), {0, 74}},
      {"Alt+keypad +", Tap(SDLK_KP_PLUS, Alt), {0, 78}},
      {"Alt+keypad Enter", Tap(SDLK_KP_ENTER, Alt), {0, 166}},
      {"Alt+Enter", Tap(SDLK_RETURN, Alt), {0, 28}},
      {"Alt+Backspace", Tap(SDLK_BACKSPACE, Alt), {0, 14}},
      {"Alt+Tab", Tap(SDLK_TAB, Alt), {0, 165}},
      {"Alt+Esc", Tap(SDLK_ESCAPE, Alt), {0, 1}},
      {"Alt+-", Tap(SDLK_MINUS, Alt), {0, 130}},
      {"Alt+=", Tap(SDLK_EQUALS, Alt), {0, 131}},
      {"Alt+[", Tap(SDLK_LEFTBRACKET, Alt), {0, 26}},
      {"Alt+]", Tap(SDLK_RIGHTBRACKET, Alt), {0, 27}},
      {"Alt+;", Tap(SDLK_SEMICOLON, Alt), {0, 39}},
      {"Alt+'", Tap(SDLK_QUOTE, Alt), {0, 40}},
      {"Alt+`", Tap(SDLK_BACKQUOTE, Alt), {0, 41}},
      {"Alt+\\", Tap(SDLK_BACKSLASH, Alt), {0, 43}},
      {"Alt+,", Tap(SDLK_COMMA, Alt), {0, 51}},
      {"Alt+.", Tap(SDLK_PERIOD, Alt), {0, 52}},
      {"Alt+/ with its own text", Type(SDLK_SLASH, "/", Alt), {0, 53}},
      {"AltGr+- types its character",
       Join({{Down(SDLK_RALT, KMOD_RALT)}, Type(SDLK_MINUS, "*", KMOD_RALT), {Up(SDLK_RALT)}}),
       {'*'}},
      {"Alt+Home", Tap(SDLK_HOME, Alt), {0, 151}},
      {"Alt+Up", Tap(SDLK_UP, Alt), {0, 152}},
      {"Alt+PgUp", Tap(SDLK_PAGEUP, Alt), {0, 153}},
      {"Alt+Left", Tap(SDLK_LEFT, Alt), {0, 155}},
      {"Alt+Right", Tap(SDLK_RIGHT, Alt), {0, 157}},
      {"Alt+End", Tap(SDLK_END, Alt), {0, 159}},
      {"Alt+Down", Tap(SDLK_DOWN, Alt), {0, 160}},
      {"Alt+PgDn", Tap(SDLK_PAGEDOWN, Alt), {0, 161}},
      {"Alt+Insert", Tap(SDLK_INSERT, Alt), {0, 162}},
      {"Alt+Delete", Tap(SDLK_DELETE, Alt), {0, 163}},
      {"Alt+F10", Tap(SDLK_F10, Alt), {0, 113}},
      {"Ctrl+F11 is the window's", Tap(SDLK_F11, Ctrl), {}},
      {"Ctrl+F11 again", Tap(SDLK_F11, Ctrl), {}},
  };
  for (const KeyCase& key_case : cases) {
    SCOPED_TRACE(key_case.Name);
    EXPECT_EQ(BytesAfter(key_case.Steps), key_case.Bytes);
  }
}

// AltGr (which SDL names right Alt) types the layout's third characters; with a dead key it
// types nothing, and the key after it gives the composed character. Left Alt keeps its codes.
TEST(WindowAltGr, TypesTheLayoutsCharactersAndNoAltCodes) {
  struct Press {
    PcKeyDown Key;
    const char* Text;  // the text event after the key, none when empty
  };
  const PcKeyDown AltGr9{.Key = PcKey::Digit, .Number = 9, .Alt = true, .AltGr = true};
  const PcKeyDown AltGrO{
      .Key = PcKey::Digit, .Number = 0, .Alt = true, .AltGr = true};  // ö, where 0 stands
  const PcKeyDown AltGrQ{.Key = PcKey::Letter, .Number = 'q', .Alt = true, .AltGr = true};
  const PcKeyDown E{.Key = PcKey::Letter, .Number = 'e'}, O{.Key = PcKey::Letter, .Number = 'o'};
  const struct Case {
    const char* Name;
    std::vector<Press> Presses;
    std::vector<int> Bytes;
  } cases[] = {
      {"dead acute, then e", {{AltGr9, ""}, {E, "\xC3\xA9"}}, {0x82}},
      {"dead double acute, then o", {{AltGrO, ""}, {O, "\xC5\x91"}}, {0x93}},
      {"a third character", {{AltGrQ, "\\"}}, {'\\'}},
      {"AltGr+F1 is Alt+F1",
       {{{.Key = PcKey::Function, .Number = 1, .Alt = true, .AltGr = true}, ""}},
       {0, 104}},
      {"left Alt+9 without text",
       {{{.Key = PcKey::Digit, .Number = 9, .Alt = true}, ""}},
       {0, 128}},
      {"left Alt+9 with its own text",
       {{{.Key = PcKey::Digit, .Number = 9, .Alt = true}, "9"}},
       {0, 128}},
  };
  for (const Case& key_case : cases) {
    SCOPED_TRACE(key_case.Name);
    KeyboardBuffer keyboard;
    KeyTranslator keys(keyboard);
    for (const Press& press : key_case.Presses) {
      keys.KeyDown(press.Key);
      if (*press.Text) keys.TextInput(press.Text);
      keys.EndOfEvents();  // the text of a dead key never comes
      keys.KeyUp(press.Key.Key);
    }
    std::vector<int> bytes;
    while (keyboard.Size() > 0) bytes.push_back(keyboard.Pop());
    EXPECT_EQ(bytes, key_case.Bytes);
  }
}

// Keys typed or repeated faster than the passes take them fill the buffer's 15 places and the
// rest are lost, so a held key stops soon after it is let go; a recording holds only the keys
// taken. A script queues as many as it gives.
TEST_F(WindowDeviceTest, TheKeyboardBufferHoldsFifteenKeysFromTheKeyboard) {
  const std::string path = (directory_ / "burst.script").string();
  std::string error;
  auto recorder = ScriptRecorder::Create(path, error);
  ASSERT_NE(recorder, nullptr) << error;
  device_->SetRecorder(recorder.get());
  std::vector<Step> held = {Down(SDLK_b), Text("b")};
  for (int repeat = 0; repeat < 39; ++repeat) held.insert(held.end(), {Repeat(SDLK_b), Text("b")});
  held.push_back(Up(SDLK_b));
  for (const Step& step : held) PushStep(step, device_->WindowId());
  device_->AtPollPoint();
  EXPECT_EQ(device_->Keyboard().KeysWaiting(), 15u);
  for (int read = 0; read < 5; ++read) EXPECT_EQ(device_->ReadKeyByte(), 'b');

  std::vector<Step> arrows;
  for (int press = 0; press < 20; ++press)
    arrows.push_back(Down(SDLK_UP));  // two bytes, one key each
  std::vector<int> expected(10, 'b');
  for (int key = 0; key < 5; ++key) expected.insert(expected.end(), {0, 72});
  EXPECT_EQ(BytesAfter(arrows), expected);
  EXPECT_EQ(BytesAfter(Join({Tap(SDLK_UP), Type(SDLK_c, "c")})),
            (std::vector<int>{0, 72, 'c'}));  // room again
  recorder.reset();

  std::ifstream file(path);
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("key b b b b b b b b b b b b b b b\n"), std::string::npos) << text;
  EXPECT_NE(text.find("key #0 H #0 H #0 H #0 H #0 H\n"), std::string::npos) << text;
  EXPECT_NE(text.find("key #0 H c\n"), std::string::npos) << text;

  auto script = ParseScript("text " + std::string(40, 'a') + "\npasses 1\n", "many.script", error);
  ASSERT_TRUE(script) << error;
  Surface screen;
  ScriptDevice player(screen, std::move(*script));
  player.AtPollPoint();
  EXPECT_EQ(player.Keyboard().KeysWaiting(), 40u);
}

TEST_F(WindowDeviceTest, CtrlBreakEndsTheProgramAtTheNextRead) {
  BytesAfter(Tap(SDLK_PAUSE, KMOD_LCTRL));
  ASSERT_TRUE(device_->Keyboard().BreakPending());
  try {
    device_->ReadKeyByte();
    FAIL() << "no ProgramExit";
  } catch (const ProgramExit& exit) {
    EXPECT_EQ(exit.Code, 255);
  }
}

TEST_F(WindowDeviceTest, ScreenshotsNeverOverwriteEachOther) {
  EXPECT_EQ(BytesAfter(Join({Tap(SDLK_F12), Tap(SDLK_PRINTSCREEN), Tap(SDLK_F12)})),
            std::vector<int>{});
  const std::regex name(R"(pagedit-\d{8}-\d{6}(-\d+)?\.png)");
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(directory_)) {
    const std::string file = entry.path().filename().string();
    EXPECT_TRUE(std::regex_match(file, name)) << file;
    EXPECT_GT(entry.file_size(), 0u) << file;
    names.insert(file);
  }
  EXPECT_EQ(names.size(), 3u);
}

TEST_F(WindowDeviceTest, MouseFollowsThePageInsideTheLetterbox) {
  // Wider and taller than the page at any whole scale of the desktop: black bars around it.
  int width = 0, height = 0;
  SDL_GetWindowSize(Window(), &width, &height);
  const int scale = width / ScreenWidth;
  SDL_SetWindowSize(Window(), width + 360, height + 120);
  SDL_GetWindowSize(Window(), &width, &height);
  const int left = (width - ScreenWidth * scale) / 2, top = (height - ScreenHeight * scale) / 2;

  // Limits wider than the screen, so that only the backend can keep the pointer on it.
  MouseRegisterRecord limits{.AX = 7, .CX = -100, .DX = 800};
  device_->CallMouseDriver(limits);
  limits = {.AX = 8, .CX = -100, .DX = 600};
  device_->CallMouseDriver(limits);

  struct Case {
    int WindowX, WindowY, X, Y;
  } cases[] = {
      {left + 100 * scale, top + 50 * scale, 100, 50},
      {left + 639 * scale, top + 479 * scale, 639, 479},
      {2, 2, 0, 0},
      {width - 2, height - 2, 639, 479},
  };
  for (const Case& move : cases) {
    SCOPED_TRACE(std::to_string(move.WindowX) + "," + std::to_string(move.WindowY));
    PushMouse(SDL_MOUSEMOTION, move.WindowX, move.WindowY);
    device_->AtPollPoint();
    EXPECT_EQ(device_->Mouse().X(), move.X);
    EXPECT_EQ(device_->Mouse().Y(), move.Y);
  }
}

TEST_F(WindowDeviceTest, MouseButtonsPressAndRelease) {
  const struct {
    Uint8 SdlButton;
    MouseButton Button;
    std::int16_t Number;
  } buttons[] = {{SDL_BUTTON_LEFT, MouseButton::Left, 0},
                 {SDL_BUTTON_RIGHT, MouseButton::Right, 1},
                 {SDL_BUTTON_MIDDLE, MouseButton::Middle, 2}};
  for (const auto& button : buttons) {
    SCOPED_TRACE(button.Number);
    PushMouse(SDL_MOUSEBUTTONDOWN, 30, 40, button.SdlButton);
    device_->AtPollPoint();
    EXPECT_TRUE(device_->Mouse().ButtonHeld(button.Button));
    PushMouse(SDL_MOUSEBUTTONUP, 30, 40, button.SdlButton);
    device_->AtPollPoint();
    MouseRegisterRecord releases{.AX = 6, .BX = button.Number};
    device_->CallMouseDriver(releases);
    EXPECT_FALSE(device_->Mouse().ButtonHeld(button.Button));
    EXPECT_EQ(releases.BX, 1);
  }
}

// A touchpad's tap brings the press and the release together: the press is still held through
// the mouse reads of one pass, which follow the poll point, and only then released.
TEST_F(WindowDeviceTest, ATapIsHeldThroughOnePass) {
  const auto held = [this] {
    MouseRegisterRecord state{.AX = 3};
    device_->CallMouseDriver(state);
    return (state.BX & 1) != 0;
  };
  const auto releases = [this] {
    MouseRegisterRecord count{.AX = 6, .BX = 0};
    device_->CallMouseDriver(count);
    return count.BX;
  };
  struct Case {
    const char* Name;
    bool TakenAtWaitEnd;  // the tap came during the overlay waits, after this pass's reads
  } cases[] = {{"taken in at a poll point", false}, {"taken in at a wait's end", true}};
  for (const Case& tap : cases) {
    SCOPED_TRACE(tap.Name);
    PushMouse(SDL_MOUSEBUTTONDOWN, 30, 40, SDL_BUTTON_LEFT);
    PushMouse(SDL_MOUSEBUTTONUP, 30, 40, SDL_BUTTON_LEFT);
    if (tap.TakenAtWaitEnd) {
      device_->WaitMilliseconds(10);
      EXPECT_TRUE(held());
    }
    device_->AtPollPoint();
    EXPECT_TRUE(held());  // the pass reads the button down
    EXPECT_EQ(releases(), 0);
    device_->WaitMilliseconds(10);
    device_->AtPollPoint();
    EXPECT_FALSE(held());
    EXPECT_EQ(releases(), 1);
  }
}

// A button let go while another window has the pointer or the focus never reaches this
// window: it is released when the window loses it, and the late release counts nothing.
TEST_F(WindowDeviceTest, AButtonDownWhenTheWindowLosesThePointerIsReleased) {
  for (Uint8 lost :
       {SDL_WINDOWEVENT_LEAVE, SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED}) {
    SCOPED_TRACE(static_cast<int>(lost));
    PushMouse(SDL_MOUSEBUTTONDOWN, 30, 40, SDL_BUTTON_LEFT);
    device_->AtPollPoint();
    ASSERT_TRUE(device_->Mouse().ButtonHeld(MouseButton::Left));
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = device_->WindowId();
    event.window.event = lost;
    Push(event);
    device_->AtPollPoint();
    EXPECT_FALSE(device_->Mouse().ButtonHeld(MouseButton::Left));
    PushMouse(SDL_MOUSEBUTTONUP, 60, 40, SDL_BUTTON_LEFT);
    device_->AtPollPoint();
    MouseRegisterRecord releases{.AX = 6, .BX = 0};
    device_->CallMouseDriver(releases);
    EXPECT_EQ(releases.BX, 1);
    PushMouse(SDL_MOUSEMOTION, 90, 40);  // moving back in paints nothing
    device_->AtPollPoint();
    EXPECT_FALSE(device_->Mouse().ButtonHeld(MouseButton::Left));
  }
}

TEST_F(WindowDeviceTest, SystemPointerShowsOnlyWhileTheDriverCursorDoes) {
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
  for (std::int16_t function : {std::int16_t{1}, std::int16_t{2}}) {
    MouseRegisterRecord registers{.AX = function};
    device_->CallMouseDriver(registers);
    device_->AtPollPoint();
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), function == 1 ? SDL_ENABLE : SDL_DISABLE) << function;
  }
}

TEST_F(WindowDeviceTest, ClosingTheWindowEndsTheProgram) {
  SDL_Event quit{.type = SDL_QUIT};
  SDL_Event close{};
  close.type = SDL_WINDOWEVENT;
  close.window.windowID = device_->WindowId();
  close.window.event = SDL_WINDOWEVENT_CLOSE;
  for (const SDL_Event& event : {quit, close}) {
    Push(event);
    try {
      device_->WaitMilliseconds(1);
      ADD_FAILURE() << "no ProgramExit for event " << event.type;
    } catch (const ProgramExit& exit) {
      EXPECT_EQ(exit.Code, 0);
    }
  }
}

// A window manager may make the window any size, below the minimum it asks for too: the page is
// shown whole in it, shrunk if need be, and whole at its scale again when the window grows.
TEST_F(WindowDeviceTest, AnyWindowSizeShowsTheWholePage) {
  screen_.setfillstyle(SOLID_FILL, 4);  // red page, a white pixel in each corner
  screen_.bar(0, 0, ScreenWidth - 1, ScreenHeight - 1);
  for (auto [x, y] : {std::pair{0, 0}, {639, 0}, {0, 479}, {639, 479}}) screen_.putpixel(x, y, 15);
  int width = 0, height = 0;
  SDL_GetWindowSize(Window(), &width, &height);
  SDL_SetWindowMinimumSize(Window(), 1, 1);  // as a manager that ignores the hint
  const std::pair<int, int> sizes[] = {{1, 1},     {2, 1},      {1, 3},         {300, 200},
                                       {639, 479}, {1000, 300}, {width, height}};
  for (auto [window_width, window_height] : sizes) {
    SCOPED_TRACE(std::to_string(window_width) + "x" + std::to_string(window_height));
    SDL_SetWindowSize(Window(), window_width, window_height);
    device_->WaitMilliseconds(1);
    screen_.putpixel(320, 240, 4);  // a change of one row after the window's redraw
    device_->WaitMilliseconds(0);
    SDL_Surface* shown = SDL_GetWindowSurface(Window());
    ASSERT_NE(shown, nullptr);
    ASSERT_EQ(shown->w, window_width);
    ASSERT_EQ(shown->h, window_height);
    const PagePlacement place = PlacePage(shown->w, shown->h);
    auto pixel = [&](int x, int y) {
      Uint8 red = 0, green = 0, blue = 0;
      SDL_GetRGB(static_cast<const Uint32*>(shown->pixels)[y * shown->pitch / 4 + x], shown->format,
                 &red, &green, &blue);
      return std::uint32_t{red} << 16 | green << 8 | blue;
    };
    const int right = place.Left + place.Width - 1, bottom = place.Top + place.Height - 1;
    const std::uint32_t corner =
        place.Height >= ScreenHeight / 2 ? 0xFFFFFFu : 0xAA0000u;  // small: the middle
    EXPECT_EQ(pixel(place.Left, place.Top), corner);
    EXPECT_EQ(pixel(right, bottom), corner);
    EXPECT_EQ(pixel((place.Left + right) / 2, (place.Top + bottom) / 2), 0xAA0000u);
    if (place.Left > 0) {
      EXPECT_EQ(pixel(0, 0), 0u);  // black around the page
    }
  }
}

// Only the columns that differ are drawn again, from the first to the last in any changed row.
TEST_F(WindowDeviceTest, ChangesAtBothEndsOfRowsAreShownWhereTheyAre) {
  device_->WaitMilliseconds(0);
  const std::pair<int, int> changes[] = {{10, 50}, {630, 60}, {320, 50}};
  for (auto [x, y] : changes) screen_.putpixel(x, y, LIGHTRED);
  screen_.putpixel(11, 50, LIGHTRED);
  screen_.putpixel(11, 50, BLACK);  // drawn and taken back: looks as it was
  device_->WaitMilliseconds(0);
  SDL_Surface* shown = SDL_GetWindowSurface(Window());
  ASSERT_NE(shown, nullptr);
  const PagePlacement place = PlacePage(shown->w, shown->h);
  auto pixel = [&](int x, int y) {
    const int window_x = place.Left + x * place.Width / ScreenWidth,
              window_y = place.Top + y * place.Height / ScreenHeight;
    Uint8 red = 0, green = 0, blue = 0;
    SDL_GetRGB(static_cast<const Uint32*>(shown->pixels)[window_y * shown->pitch / 4 + window_x],
               shown->format, &red, &green, &blue);
    return std::uint32_t{red} << 16 | green << 8 | blue;
  };
  for (auto [x, y] : changes) EXPECT_EQ(pixel(x, y), 0xFF5555u) << x << "," << y;
  EXPECT_EQ(pixel(11, 50), 0u);
  EXPECT_EQ(pixel(9, 50), 0u);
}

TEST(WindowPagePlacement, TheWholePageCentredAtAWholeScaleOrShrunk) {
  const struct Case {
    int WindowWidth, WindowHeight;
    PagePlacement Place;
    int LastX, LastY;  // the screen pixel that the page's last window pixel shows
  } cases[] = {
      {640, 480, {0, 0, 640, 480}, 639, 479},
      {1280, 960, {0, 0, 1280, 960}, 639, 479},
      {1400, 1000, {60, 20, 1280, 960}, 639, 479},
      {1279, 959, {319, 239, 640, 480}, 639, 479},
      {639, 480, {0, 0, 639, 479}, 639, 479},
      {320, 240, {0, 0, 320, 240}, 639, 479},
      {1000, 300, {300, 0, 400, 300}, 639, 479},
      {100, 1000, {0, 462, 100, 75}, 636, 476},
      {1, 1, {0, 0, 1, 1}, 320, 240},
      {0, 0, {0, 0, 1, 1}, 320, 240},
  };
  for (const Case& placement : cases) {
    SCOPED_TRACE(std::to_string(placement.WindowWidth) + "x" +
                 std::to_string(placement.WindowHeight));
    const PagePlacement place = PlacePage(placement.WindowWidth, placement.WindowHeight);
    EXPECT_EQ(place.Left, placement.Place.Left);
    EXPECT_EQ(place.Top, placement.Place.Top);
    EXPECT_EQ(place.Width, placement.Place.Width);
    EXPECT_EQ(place.Height, placement.Place.Height);
    EXPECT_EQ(place.ScreenX(place.Left + place.Width - 1), placement.LastX);
    EXPECT_EQ(place.ScreenY(place.Top + place.Height - 1), placement.LastY);
    EXPECT_EQ(place.ScreenX(-5), 0);  // around the page: its nearest edge
    EXPECT_EQ(place.ScreenY(placement.WindowHeight + 5), ScreenHeight - 1);
  }
}

// With no display SDL would fall back to its offscreen driver: the editor would run unseen. And
// no driver that cannot reach a display may write to standard error on the way.
TEST(WindowDeviceOpen, NoDisplayIsNoWindow) {
  const char* names[] = {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR"};
  std::vector<std::pair<std::string, std::string>> saved;
  for (const char* name : names)
    if (const char* value = std::getenv(name)) saved.emplace_back(name, value);
  for (const char* name : names) unsetenv(name);
  Surface screen;
  std::string error;
  testing::internal::CaptureStderr();
  auto device = WindowDevice::Open(screen, error);
  const std::string said = testing::internal::GetCapturedStderr();
  const std::string driver = device ? SDL_GetCurrentVideoDriver() : "";
  device.reset();
  for (const auto& [name, value] : saved) setenv(name.c_str(), value.c_str(), 1);
  EXPECT_EQ(said, "");  // the program's own line is all the user reads
  if (driver.empty()) {
    EXPECT_EQ(error, "no display to show it on");
  } else {
    EXPECT_NE(driver, "offscreen");  // a machine with a console of its own may open a real one
    EXPECT_NE(driver, "dummy");
  }
}

TEST_F(WindowDeviceTest, WaitingShowsThePageAndTakesInEvents) {
  screen_.putpixel(5, 5, 14);
  PushStep(Down(SDLK_ESCAPE), device_->WindowId());
  device_->WaitMilliseconds(2);
  EXPECT_FALSE(screen_.RowChanged(5));
  EXPECT_FALSE(screen_.ColoursChanged());
  EXPECT_EQ(device_->Keyboard().Size(), 1u);
}

// A pass cut short did no wait: the next poll point shows the page, so the window never
// freezes while every pass is cut short.
TEST_F(WindowDeviceTest, APollPointAfterAPassWithoutAWaitShowsThePage) {
  screen_.putpixel(5, 5, 14);
  device_->AtPollPoint();
  EXPECT_FALSE(screen_.RowChanged(5));
}

// A session in the window, recorded, and its script replayed on the virtual clock: the same page.
TEST_F(WindowDeviceTest, RecordedSessionReplaysToTheSamePage) {
  const std::string script_path = (directory_ / "session.script").string();
  std::string error;
  auto recorder = ScriptRecorder::Create(script_path, error);
  ASSERT_NE(recorder, nullptr) << error;
  device_->SetRecorder(recorder.get());
  EditorState state(screen_, *device_, PaintToolsInCycle);
  StartupOptions options;
  options.SpriteFile = PAGEDIT_ASSETS_DIR "/wk2.bmp";
  ASSERT_TRUE(StartUp(state, options));

  int width = 0, height = 0;
  SDL_GetWindowSize(Window(), &width, &height);
  const int scale = std::min(width / ScreenWidth, height / ScreenHeight);
  const int left = (width - ScreenWidth * scale) / 2, top = (height - ScreenHeight * scale) / 2;
  auto move = [&](int x, int y) { PushMouse(SDL_MOUSEMOTION, left + x * scale, top + y * scale); };
  auto click = [&](int x, int y) {
    PushMouse(SDL_MOUSEBUTTONDOWN, left + x * scale, top + y * scale, SDL_BUTTON_LEFT);
    PushMouse(SDL_MOUSEBUTTONUP, left + x * scale, top + y * scale, SDL_BUTTON_LEFT);
  };
  auto keys = [&](const std::vector<Step>& steps) {
    for (const Step& step : steps) PushStep(step, device_->WindowId());
  };
  auto press = [&](int x, int y, Uint8 button) {
    PushMouse(SDL_MOUSEBUTTONDOWN, left + x * scale, top + y * scale, button);
  };
  auto release = [&](int x, int y, Uint8 button) {
    PushMouse(SDL_MOUSEBUTTONUP, left + x * scale, top + y * scale, button);
  };
  // Types, paints, selects and pastes a block, saves, clears and loads the page again.
  const std::vector<std::function<void()>> inputs = {
      [&] { move(300, 200); },
      [&] { click(120, 90); },
      [&] {
        keys(Join(
            {Type(SDLK_h, "H"), Type(SDLK_i, "i"), Tap(SDLK_RETURN), Type(SDLK_o, "\xC5\x91")}));
      },
      [&] { move(593, 478); },
      [&] { click(593, 478); },  // PA: the round brush
      [&] {
        keys(Join({Tap(SDLK_F5), Tap(SDLK_x, KMOD_LCTRL)}));
      },
      [&] { press(200, 250, SDL_BUTTON_LEFT); },
      [&] { move(240, 270); },
      [&] { release(240, 270, SDL_BUTTON_LEFT); },
      [&] {
        press(240, 270, SDL_BUTTON_LEFT);
        press(240, 270, SDL_BUTTON_RIGHT);
      },  // both: text mode
      [&] {
        release(240, 270, SDL_BUTTON_LEFT);
        release(240, 270, SDL_BUTTON_RIGHT);
      },
      [&] { press(100, 80, SDL_BUTTON_RIGHT); },
      [&] { move(200, 160); },
      [&] { release(200, 160, SDL_BUTTON_RIGHT); },
      [&] { move(400, 300); },
      [&] { keys(Tap(SDLK_v, KMOD_LCTRL)); },
      [&] { move(260, 478); },  // SAVE VRN: the releases on the page click nothing
      [&] { click(260, 478); },
      [&] { move(620, 478); },
      [&] { click(620, 478); },  // NEW
      [&] { move(190, 470); },
      [&] { click(190, 470); },  // LOAD VRN
      [&] { move(130, 470); },
      [&] { click(130, 470); },  // BMP, and no vrn.bmp: the held press below cuts every pass short
      [&] { press(300, 300, SDL_BUTTON_LEFT); },
      [&] { move(310, 300); },
      [&] { release(310, 300, SDL_BUTTON_LEFT); },
      [&] { keys(Tap(SDLK_ESCAPE)); },
  };
  PassEnd next = PassEnd::LoopHead;
  for (std::size_t pass = 0; next != PassEnd::EndProgram && pass < 200; ++pass) {
    if (next == PassEnd::LoopHead) RunLoopHead(state);
    if (pass % 3 == 1 && pass / 3 < inputs.size()) inputs[pass / 3]();
    device_->AtPollPoint();
    next = RunPass(state);
  }
  ASSERT_EQ(next, PassEnd::EndProgram);
  EXPECT_TRUE(fs::exists(directory_ / "vrn.vrn"));  // the session did save and load its page
  EXPECT_EQ(state.Documents.FileName, "vrn");
  EXPECT_EQ(state.Documents.PictureMode, 1);  // the stamp found no picture
  recorder.reset();
  const Surface recorded = screen_;

  std::ifstream file(script_path);
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("key H i #13 #147"), std::string::npos) << text;
  auto script = ParseScript(text, script_path, error);
  ASSERT_TRUE(script) << error;
  Surface replayed;
  ScriptDevice player(replayed, std::move(*script));
  EditorState replay(replayed, player, PaintToolsInCycle);
  player.SetStateSource([&replay] { return ListStateVariables(replay); });
  EXPECT_EQ(RunEditor(replay, options), 0);
  for (int y = 0; y < ScreenHeight; ++y)
    ASSERT_EQ(0, std::memcmp(recorded.Row(y), replayed.Row(y), ScreenWidth)) << "row " << y << "\n"
                                                                             << text;
  const auto original = ListStateVariables(state), again = ListStateVariables(replay);
  ASSERT_EQ(original.size(), again.size());
  for (std::size_t index = 0; index < original.size(); ++index)
    EXPECT_TRUE(original[index].Value == again[index].Value) << original[index].Name;
}

// What the window's own keys and a dropped file do in a session; no kept pages here.
class WindowSessionTest : public WindowDeviceTest {
 protected:
  void StartSession() {
    StartupOptions options;
    options.SpriteFile = PAGEDIT_ASSETS_DIR "/wk2.bmp";
    state_ = std::make_unique<EditorState>(screen_, *device_, PaintToolsInCycle);
    session_ = std::make_unique<EditingSession>(*state_, SessionOptions{});
    ASSERT_TRUE(StartUp(*state_, options));
    ASSERT_TRUE(session_->Begin());
    int width = 0, height = 0;
    SDL_GetWindowSize(Window(), &width, &height);
    scale_ = std::min(width / ScreenWidth, height / ScreenHeight);
    left_ = (width - ScreenWidth * scale_) / 2;
    top_ = (height - ScreenHeight * scale_) / 2;
  }
  void Turns(int count) {
    for (int turn = 0; turn < count && next_ != PassEnd::EndProgram; ++turn)
      next_ = session_->RunTurn(next_);
  }
  void Move(int x, int y) { PushMouse(SDL_MOUSEMOTION, left_ + x * scale_, top_ + y * scale_); }
  void Button(Uint32 type, int x, int y) {
    PushMouse(type, left_ + x * scale_, top_ + y * scale_, SDL_BUTTON_LEFT);
  }
  // Held for some passes, as a hand does: a press and release within one pass places nothing.
  void Press(int x, int y) {
    Move(x, y);
    Turns(2);
    Button(SDL_MOUSEBUTTONDOWN, x, y);
    Turns(2);
    Button(SDL_MOUSEBUTTONUP, x, y);
    Turns(2);
  }
  void Drop(const fs::path& file) {
    SDL_Event event{};
    event.type = SDL_DROPFILE;
    event.drop.file = SDL_strdup(file.c_str());
    event.drop.windowID = device_->WindowId();
    Push(event);
  }
  void Keys(const std::vector<Step>& steps) {
    for (const Step& step : steps) PushStep(step, device_->WindowId());
  }
  // The session from here on is written to NAME.script.
  void Record(const std::string& name) {
    script_path_ = (directory_ / (name + ".script")).string();
    std::string error;
    recorder_ = ScriptRecorder::Create(script_path_, error);
    ASSERT_NE(recorder_, nullptr) << error;
    device_->SetRecorder(recorder_.get());
  }
  // Ends the session with Esc and the recording with it, and replays it on the virtual clock,
  // which must reach the window's page.
  std::string EscAndReplay(std::unique_ptr<ScriptedSession>& replay) {
    Keys(Tap(SDLK_ESCAPE));
    Turns(5);
    EXPECT_EQ(next_, PassEnd::EndProgram);
    device_->SetRecorder(nullptr);
    recorder_.reset();
    std::ifstream file(script_path_);
    const std::string text((std::istreambuf_iterator<char>(file)),
                           std::istreambuf_iterator<char>());
    std::string error;
    auto script = ParseScript(text, script_path_, error);
    EXPECT_TRUE(script) << error;
    if (!script) return text;
    replay = std::make_unique<ScriptedSession>(std::move(*script));
    EXPECT_EQ(replay->Run(), 0);
    for (int y = 0; y < ScreenHeight; ++y)
      EXPECT_EQ(0, std::memcmp(screen_.Row(y), replay->screen.Row(y), ScreenWidth))
          << "row " << y << "\n"
          << text;
    return text;
  }

  std::unique_ptr<ScriptRecorder> recorder_;
  std::string script_path_;
  std::unique_ptr<EditorState> state_;
  std::unique_ptr<EditingSession> session_;
  PassEnd next_ = PassEnd::LoopHead;
  int scale_ = 1, left_ = 0, top_ = 0;
};

// A page dropped from another folder is drawn as LOAD VRN draws it, as one step that Ctrl+Z
// takes back; a picture arms picture mode for the next click; another kind of file gets the
// damaged page's message. NAME: keeps its name throughout.
TEST_F(WindowSessionTest, DroppedPageAndPicture) {
  fs::create_directories(directory_ / "elsewhere");
  const std::uint8_t page[] = {0,   0, 14,  0, 0x2C, 0x01,
                               200, 0, 200, 0};  // background 0, colour 14 at 200..300 of row 200
  std::ofstream(directory_ / "elsewhere" / "dropped page.vrn", std::ios::binary)
      .write(reinterpret_cast<const char*>(page), sizeof page);
  fs::copy_file(PAGEDIT_ASSETS_DIR "/wk2.bmp", directory_ / "elsewhere" / "picture.bmp");
  std::ofstream(directory_ / "elsewhere" / "notes.txt") << "no page\n";
  StartSession();
  Move(400, 300);
  Turns(3);
  Drop(directory_ / "elsewhere" / "dropped page.vrn");
  Turns(3);
  EXPECT_EQ(screen_.getpixel(250, 200), 14);
  EXPECT_EQ(state_->Documents.FileName, "");
  EXPECT_TRUE(session_->Modified());
  EXPECT_NE(std::string(SDL_GetWindowTitle(Window()))
                .find("vrn.vrn \u2022 modified \u2014 text, colour 12"),
            std::string::npos);
  PushStep(Down(SDLK_z, KMOD_LCTRL), device_->WindowId());
  PushStep(Up(SDLK_z, KMOD_LCTRL), device_->WindowId());
  Turns(3);
  EXPECT_EQ(screen_.getpixel(250, 200), 0);
  EXPECT_FALSE(session_->Modified());

  Drop(directory_ / "elsewhere" / "picture.bmp");
  Turns(3);
  EXPECT_EQ(state_->Documents.PictureMode, PictureStamping);
  Move(208, 208);
  Turns(2);
  Button(SDL_MOUSEBUTTONDOWN, 208, 208);
  Turns(2);
  Button(SDL_MOUSEBUTTONUP, 208, 208);
  Move(400, 300);
  Turns(3);
  EXPECT_EQ(state_->Documents.PictureMode, PictureOff);
  EXPECT_EQ(screen_.getpixel(200, 201), 8);  // the picture's own pixels, as in the stamp scenario
  EXPECT_EQ(screen_.getpixel(201, 203), 15);

  Drop(directory_ / "elsewhere" / "notes.txt");
  Turns(3);
  bool message_drawn = false;
  for (int x = 28; x < 200; ++x) message_drawn = message_drawn || screen_.getpixel(x, 9) == WHITE;
  EXPECT_TRUE(message_drawn);
  EXPECT_EQ(state_->Documents.FileName, "");
}

// A tap on the page places the text cursor, as a press held longer does.
TEST_F(WindowSessionTest, ATapOnThePagePlacesTheCursor) {
  StartSession();
  const int x = state_->Text.TextCursor.X, y = state_->Text.TextCursor.Y;
  Move(200, 300);
  Turns(2);
  Button(SDL_MOUSEBUTTONDOWN, 200, 300);
  Button(SDL_MOUSEBUTTONUP, 200, 300);
  Turns(3);
  EXPECT_NE(state_->Text.TextCursor.X, x);
  EXPECT_NE(state_->Text.TextCursor.Y, y);
}

// Undo and redo from the window's keys are recorded, and the script replays to the same page.
TEST_F(WindowSessionTest, RecordedSessionWithUndoReplaysToTheSamePage) {
  Record("undo");
  StartSession();
  Move(300, 200);
  Turns(2);
  Press(120, 90);
  Keys(Join({Type(SDLK_h, "H"), Type(SDLK_i, "i")}));
  Turns(4);
  Press(200, 300);
  Keys(Type(SDLK_o, "o"));
  Turns(3);
  Keys(Tap(SDLK_z, KMOD_LCTRL));
  Turns(2);
  Keys(Tap(SDLK_z, KMOD_LCTRL));
  Turns(2);
  Keys(Tap(SDLK_z, KMOD_LCTRL | KMOD_LSHIFT));
  Turns(3);
  std::unique_ptr<ScriptedSession> replay;
  const std::string text = EscAndReplay(replay);
  EXPECT_NE(text.find("undo\n"), std::string::npos) << text;
  EXPECT_NE(text.find("redo"), std::string::npos) << text;
  ASSERT_TRUE(replay);
  EXPECT_EQ(replay->session.Steps().History().UndoCount(), session_->Steps().History().UndoCount());
  EXPECT_EQ(replay->session.Steps().History().RedoCount(), session_->Steps().History().RedoCount());
  EXPECT_EQ(session_->Steps().History().RedoCount(), 1u) << text;
}

// Ctrl+Shift+C puts the page's text on the clipboard; Ctrl+Shift+V types the clipboard's text,
// more keys than the keyboard holds, what cannot be typed left out. The script recorded replays
// to the same page.
TEST_F(WindowSessionTest, CopiedAndPastedTextIsRecordedAndReplays) {
  Record("clipboard");
  StartSession();
  Move(300, 200);
  Turns(2);
  Keys(Join({Type(SDLK_h, "H"), Type(SDLK_i, "i")}));
  Turns(4);
  Keys(Tap(SDLK_c, KMOD_LCTRL | KMOD_LSHIFT));
  Turns(2);
  char* copied = SDL_GetClipboardText();
  EXPECT_STREQ(copied, "Hi\n");
  SDL_free(copied);
  SDL_SetClipboardText(" and a text of more than fifteen keys\xe2\x86\x90\nnext line");
  Keys(Tap(SDLK_v, KMOD_LCTRL | KMOD_LSHIFT));
  Turns(60);
  EXPECT_EQ(PageText(session_->Steps().PageRows()),
            "Hi and a text of more than fifteen keys\nnext line\n");
  std::unique_ptr<ScriptedSession> replay;
  const std::string text = EscAndReplay(replay);
  EXPECT_NE(text.find("copy-text\n"), std::string::npos) << text;
  EXPECT_NE(
      text.find("paste-text \" and a text of more than fifteen keys\xe2\x86\x90\\nnext line\"\n"),
      std::string::npos)
      << text;
}

// The drop addresses SDL leaves out: file://localhost/ is this machine's file, with %-escapes.
TEST(WindowDroppedAddress, LocalhostFileAddressesAreThisMachinesFiles) {
  const struct Case {
    const char* Address;
    std::optional<std::string> Path;
  } cases[] = {
      {"file://localhost/home/anna/page.vrn", "/home/anna/page.vrn"},
      {"file://localhost/%C5%90szi%20mappa/%C3%81d%C3%A1m.bmp", "/Őszi mappa/Ádám.bmp"},
      {"FILE://LocalHost/a%2fb%2Fc", "/a/b/c"},
      {"file://localhost/", "/"},
      {"file:///home/anna/page.vrn", std::nullopt},  // SDL's own
      {"file://otherhost/page.vrn", std::nullopt},
      {"file://localhostx/page.vrn", std::nullopt},
      {"http://localhost/page.vrn", std::nullopt},
      {"file://localhost/a%00b", std::nullopt},  // no file name holds a zero byte
      {"file://localhost/a%2", std::nullopt},
      {"file://localhost/a%zz", std::nullopt},
  };
  for (const Case& address : cases) {
    SCOPED_TRACE(address.Address);
    EXPECT_EQ(LocalhostFilePath(address.Address), address.Path);
  }
}

// ---- conversion of the page to pixels, no window ----

constexpr std::uint32_t Untouched = 0x12345678;
constexpr std::uint32_t Black = 0xFF000000, Blue = 0xFF0000AA, Red = 0xFFAA0000, White = 0xFFFFFFFF;

std::uint32_t PixelAt(const std::vector<std::uint32_t>& pixels, int x, int y) {
  return pixels[y * ScreenWidth + x];
}

TEST(WindowFrameConversion, ConvertsOnlyTheChangedRowThroughThePalette) {
  Surface screen;
  std::vector<std::uint32_t> pixels(ScreenWidth * ScreenHeight, Untouched);
  EXPECT_EQ(ConvertChangedRows(screen, pixels).count(),
            std::size_t{ScreenHeight});  // a new screen is all new
  screen.ForgetChanges();
  std::fill(pixels.begin(), pixels.end(), Untouched);

  screen.putpixel(10, 100, 4);
  const ConvertedRows rows = ConvertChangedRows(screen, pixels);
  EXPECT_EQ(rows.count(), 1u);
  EXPECT_TRUE(rows.test(100));
  EXPECT_EQ(PixelAt(pixels, 10, 100), Red);
  EXPECT_EQ(PixelAt(pixels, 11, 100), Black);
  EXPECT_EQ(PixelAt(pixels, 10, 99), Untouched);
  EXPECT_EQ(PixelAt(pixels, 10, 101), Untouched);
}

TEST(WindowFrameConversion, NewColoursConvertEveryRow) {
  struct Case {
    const char* Name;
    void (*Change)(Surface&);
    std::uint32_t Background, Colour4;
  } cases[] = {
      {"setbkcolor", [](Surface& screen) { screen.setbkcolor(1); }, Blue, Red},
      {"setpalette", [](Surface& screen) { screen.setpalette(4, 63); }, Black, White},
      {"setrgbpalette", [](Surface& screen) { screen.setrgbpalette(4, 0, 0, 63); }, Black,
       0xFF0000FF},
  };
  for (const Case& colour_case : cases) {
    SCOPED_TRACE(colour_case.Name);
    Surface screen;
    screen.putpixel(10, 100, 4);
    std::vector<std::uint32_t> pixels(ScreenWidth * ScreenHeight, Untouched);
    ConvertChangedRows(screen, pixels);
    screen.ForgetChanges();
    colour_case.Change(screen);
    EXPECT_EQ(ConvertChangedRows(screen, pixels).count(), std::size_t{ScreenHeight});
    EXPECT_EQ(PixelAt(pixels, 0, 0), colour_case.Background);
    EXPECT_EQ(PixelAt(pixels, 639, 479), colour_case.Background);
    EXPECT_EQ(PixelAt(pixels, 10, 100), colour_case.Colour4);
  }
}

}  // namespace
}  // namespace pagedit
