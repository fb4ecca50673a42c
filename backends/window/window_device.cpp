// The window backend. Waits show the page, then sleep on the display's connection until an
// event or the deadline, so an idle editor costs next to nothing; closing the window ends the
// program at once.
#include "backends/window/window_device.h"

#include <SDL.h>
#include <langinfo.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "backends/window/display_connection.h"
#include "backends/window/frame_presenter.h"
#include "backends/window/key_mapping.h"
#include "backends/window/window_manager.h"
#include "formats/png_writer.h"
#include "host/terminal_text.h"
#include "host/time_stamp.h"
#include "pc/program_exit.h"

namespace pagedit {
namespace {

constexpr int InputWaitMilliseconds = 10;

// The largest whole scale of the page that fits; at least 1, the window's minimum size.
int ScaleToFit(const SDL_Rect& usable, int border_width, int border_height) {
  return std::max(1, std::min((usable.w - border_width) / ScreenWidth,
                              (usable.h - border_height) / ScreenHeight));
}

// The frame is known only once the window is shown; a scale that then no longer fits shrinks.
void FitFrameIntoUsableArea(SDL_Window* window, const SDL_Rect& usable, int scale) {
  int top = 0, left = 0, bottom = 0, right = 0;
  if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) != 0) return;
  const int fitting = ScaleToFit(usable, left + right, top + bottom);
  if (fitting >= scale) return;
  const int width = ScreenWidth * fitting, height = ScreenHeight * fitting;
  SDL_SetWindowSize(window, width, height);
  SDL_SetWindowPosition(window, usable.x + left + std::max(0, usable.w - width - left - right) / 2,
                        usable.y + top + std::max(0, usable.h - height - top - bottom) / 2);
}

// The system's own framebuffer sends only the changed rows to the display; a framebuffer made
// of a GPU texture redraws the whole window each time, which a software GL turns into most of a
// core for the blinking cursor alone. Where the system has none of its own, the texture it is.
bool OpenFramebuffer(SDL_Window* window) {
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_GetWindowSurface(window)) return true;
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "1");
  return SDL_GetWindowSurface(window) != nullptr;
}

// pagedit-YYYYMMDD-HHMMSS.png in the current directory, -2, -3 ... when taken.
std::string FreeScreenshotPath() {
  const std::string base = "pagedit-" + LocalTimeStamp();
  std::string path = base + ".png";
  std::error_code error;
  for (int number = 2; std::filesystem::exists(path, error); ++number)
    path = base + "-" + std::to_string(number) + ".png";
  return path;
}

// A Wayland display is reached through the runtime directory, a path or a socket handed over;
// without any of them the attempt only complains on standard error.
bool WaylandReachable() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  const char* display = std::getenv("WAYLAND_DISPLAY");
  const char* socket = std::getenv("WAYLAND_SOCKET");
  return (runtime && *runtime) || (display && *display == '/') || (socket && *socket);
}

// With no display SDL would fall back to a driver that shows nothing, and the editor would run
// unseen. Such a driver is taken only when asked for by name (the tests ask for the offscreen one);
// otherwise SDL tries, in its order, the drivers that can show a window.
std::string DriversThatCanShow() {
  std::string drivers;
  for (int index = 0; index < SDL_GetNumVideoDrivers(); ++index) {
    const std::string name = SDL_GetVideoDriver(index);
    if (name == "offscreen" || name == "dummy" || name == "evdev") continue;
    if (name == "wayland" && !WaylandReachable()) continue;
    drivers += (drivers.empty() ? "" : ",") + name;
  }
  return drivers;
}

// The title is UTF-8, and the X library converts it by the locale's character type; the C
// locale has no bullet or dash, and the title would not change. The user's own locale is kept
// where it is UTF-8.
void UseUtf8CharacterType() {
  const char* chosen = std::setlocale(LC_CTYPE, "");
  if (chosen && std::string_view(nl_langinfo(CODESET)) == "UTF-8") return;
  std::setlocale(LC_CTYPE, "C.UTF-8");
}

// One refresh of the window's display, rounded up; a display that does not say is taken at 60 Hz.
int FrameMilliseconds(SDL_Window* window) {
  SDL_DisplayMode mode;
  int hertz = 60;
  if (SDL_GetWindowDisplayMode(window, &mode) == 0 && mode.refresh_rate > 0)
    hertz = mode.refresh_rate;
  return (1000 + hertz - 1) / hertz;
}

bool StartVideo(std::string& error) {
  const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  if (asked && *asked) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
    error = SDL_GetError();
    return false;
  }
  const std::string drivers = DriversThatCanShow();
  SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
  const bool started = !drivers.empty() && SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  if (!started) error = "no display to show it on";
  return started;
}

}  // namespace

std::unique_ptr<WindowDevice> WindowDevice::Open(Surface& screen, std::string& error) {
  UseUtf8CharacterType();
  if (!StartVideo(error)) return nullptr;
  SDL_Rect usable{0, 0, ScreenWidth, ScreenHeight};
  SDL_GetDisplayUsableBounds(0, &usable);
  const int scale = ScaleToFit(usable, 0, 0);
  SDL_Window* window = SDL_CreateWindow("pagedit", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        ScreenWidth * scale, ScreenHeight * scale,
                                        SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
  if (!window) {
    error = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  SDL_SetWindowMinimumSize(window, ScreenWidth, ScreenHeight);
  SDL_ShowWindow(window);
  if (!OpenFramebuffer(window)) {
    error = SDL_GetError();
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  auto presenter = std::make_unique<FramePresenter>(window);
  FitFrameIntoUsableArea(window, usable, scale);
  SDL_StartTextInput();
  return std::unique_ptr<WindowDevice>(new WindowDevice(screen, window, std::move(presenter)));
}

WindowDevice::WindowDevice(Surface& screen, SDL_Window* window,
                           std::unique_ptr<FramePresenter> presenter)
    : screen_(screen),
      window_(window),
      presenter_(std::move(presenter)),
      display_(window),
      keys_(std::make_unique<KeyTranslator>(staged_keys_)),
      frame_milliseconds_(FrameMilliseconds(window)) {
  ShowSystemPointerAsDriverDoes();
}

WindowDevice::~WindowDevice() {
  presenter_.reset();
  SDL_DestroyWindow(window_);
  SDL_ShowCursor(SDL_ENABLE);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::uint32_t WindowDevice::WindowId() const { return SDL_GetWindowID(window_); }

void WindowDevice::Wait(int milliseconds) {
  program_clock_ += std::max(milliseconds, 0);
  if (milliseconds > 0)
    Present();
  else
    PresentNow();  // a wait of no time asks to see the page now
  const Uint64 deadline = SDL_GetTicks64() + static_cast<Uint64>(std::max(milliseconds, 0));
  SDL_Event event;
  while (NextEvent(deadline, event)) {
    TakeIn(event);
    Present();  // only a lost window picture is drawn again here: the page cannot change
  }
  if (milliseconds > 0) HandBack(HandBackPoint::WaitEnd);
}

// The next event before the deadline, sleeping until then. A frame held back for the display's
// refresh is shown on the way (the page cannot change meanwhile): at the deadline if its refresh
// has come, earlier only where the wait is long enough for it to be shown late otherwise.
bool WindowDevice::NextEvent(Uint64 deadline, SDL_Event& event) {
  for (;;) {
    if (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) return true;
    const Uint64 now = SDL_GetTicks64();
    const Uint64 next_frame = NextFrameAt();
    if (frame_held_back_ && now >= next_frame) {
      Present();
      continue;
    }
    const bool wake_for_frame = frame_held_back_ && deadline >= next_frame + frame_milliseconds_;
    const Uint64 until = wake_for_frame ? next_frame : deadline;
    const int timeout = now < until ? static_cast<int>(until - now) : 0;
    if (!display_.Open()) {
      if (timeout == 0) return SDL_PollEvent(&event) != 0;
      if (SDL_WaitEventTimeout(&event, timeout)) return true;
      continue;
    }
    if (display_.WaitForEvents(timeout)) {
      if (SDL_PollEvent(&event)) return true;
      continue;  // the display's news was SDL's own
    }
    if (until != deadline) continue;  // the held frame's refresh has come
    if (frame_held_back_ && SDL_GetTicks64() >= NextFrameAt()) Present();
    return false;
  }
}

// One event and those already queued behind it, without asking the display again.
void WindowDevice::TakeIn(const SDL_Event& first) {
  HandleEvent(first);
  SDL_Event event;
  while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0)
    HandleEvent(event);
  SettleKeys();
}

void WindowDevice::TakeInWaitingEvents() {
  SDL_Event event;
  if (NextEvent(SDL_GetTicks64(), event))
    TakeIn(event);
  else
    SettleKeys();
}

// No event waits: what the key translator holds back is settled and staged.
void WindowDevice::SettleKeys() {
  keys_->EndOfEvents();
  StageKeys();
}

void WindowDevice::PollPointReached() {
  TakeInWaitingEvents();
  loop_started_ = true;
  if (recorder_) recorder_->PollPointReached(program_clock_);
  HandBack(HandBackPoint::PollPoint);
}

// Keys typed before the main loop begins wait for its first poll point, where a script's first
// commands run too.
void WindowDevice::HandBack(HandBackPoint point) {
  if (!loop_started_) return;
  DropKeysBeyondRoom();
  auto input = staged_.begin();
  for (; input != staged_.end(); ++input) {
    if (input->What == StagedInput::Release && !PressSeen(input->Button, point)) break;
    if (recorder_ && input == staged_.begin()) recorder_->InputArrives(point, program_clock_);
    Give(*input, point);
  }
  staged_.erase(staged_.begin(), input);  // the rest waits behind the release
}

void WindowDevice::Give(const StagedInput& input, HandBackPoint point) {
  switch (input.What) {
    case StagedInput::Move:
      Mouse().MoveTo(input.X, input.Y);
      if (recorder_) recorder_->MouseMoved(input.X, input.Y);
      break;
    case StagedInput::Press:
      Mouse().Press(input.Button);
      PressGiven(input.Button, point);
      if (recorder_) recorder_->ButtonPressed(input.Button);
      break;
    case StagedInput::Release:
      Mouse().Release(input.Button);
      if (recorder_) recorder_->ButtonReleased(input.Button);
      break;
    case StagedInput::Keys:
      for (char byte : input.Bytes) Keyboard().Push(static_cast<std::uint8_t>(byte));
      if (recorder_) recorder_->KeysTyped(input.Bytes);
      break;
    case StagedInput::Break:
      Keyboard().PushBreak();
      if (recorder_) recorder_->BreakPressed();
      break;
    case StagedInput::Command:
      EditorCommands().Push(input.Given);
      if (recorder_) recorder_->EditorCommandGiven(input.Given);
      break;
  }
}

// Keys beyond the buffer's room are lost before anything is taken in, so that a recording
// holds only the keys the program got.
void WindowDevice::DropKeysBeyondRoom() {
  std::size_t room = Keyboard().KeyboardRoom();
  for (StagedInput& input : staged_)
    if (input.What == StagedInput::Keys) input.Bytes = KeyboardBuffer::FitKeys(input.Bytes, room);
  std::erase_if(staged_, [](const StagedInput& input) {
    return input.What == StagedInput::Keys && input.Bytes.empty();
  });
}

// Moves what the key translator produced into the ordered list of staged input.
void WindowDevice::StageKeys() {
  if (staged_keys_.Size() > 0) {
    StagedInput keys{.What = StagedInput::Keys};
    while (staged_keys_.Size() > 0) keys.Bytes += static_cast<char>(staged_keys_.Pop());
    staged_.push_back(std::move(keys));
  }
  if (staged_keys_.TakeBreak()) staged_.push_back({.What = StagedInput::Break});
}

// The program takes in its input only where it is handed back, so the many mouse-driver calls
// and key tests of a pass need not ask the display each time.
void WindowDevice::CollectInput() { ShowSystemPointerAsDriverDoes(); }

// A key read with nothing waiting: a short wait on the program's clock, as in a script.
void WindowDevice::WaitForInput() {
  program_clock_ += InputWaitMilliseconds;
  Present();
  SDL_Event event;
  if (NextEvent(SDL_GetTicks64() + InputWaitMilliseconds, event))
    TakeIn(event);
  else
    SettleKeys();
  HandBack(HandBackPoint::WaitEnd);
}

// No more frames than the display shows: at most one in each of its refresh periods, counted on
// a fixed clock, so that the frames taken fall on every phase of the blinking marks in turn.
void WindowDevice::Present() {
  ShowSystemPointerAsDriverDoes();
  if (static_cast<long long>(SDL_GetTicks64() / frame_milliseconds_) == last_frame_period_) {
    frame_held_back_ = true;
    return;
  }
  PresentNow();
}

void WindowDevice::PresentNow() {
  frame_held_back_ = false;
  if (presenter_->Present(screen_))
    last_frame_period_ = static_cast<long long>(SDL_GetTicks64() / frame_milliseconds_);
  ShowSystemPointerAsDriverDoes();
}

Uint64 WindowDevice::NextFrameAt() const {
  return static_cast<Uint64>(last_frame_period_ + 1) * frame_milliseconds_;
}

void WindowDevice::HandleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT: throw ProgramExit{0};
    case SDL_WINDOWEVENT: HandleWindowEvent(event); break;
    case SDL_SYSWMEVENT:
      if (event.syswm.msg)
        for (std::string& path : display_.Follow(*event.syswm.msg)) Dropped(std::move(path));
      break;
    case SDL_KEYDOWN:
      switch (keys_->KeyDown(PcKeyOf(event.key, display_.AltGrHeld()))) {
        case WindowAction::None: break;
        case WindowAction::ToggleFullScreen: ToggleFullScreen(); break;
        case WindowAction::Screenshot: SaveScreenshot(); break;
        case WindowAction::Undo: StageCommand({.Kind = EditorCommandKind::Undo}); break;
        case WindowAction::Redo: StageCommand({.Kind = EditorCommandKind::Redo}); break;
        case WindowAction::CopyText: StageCommand({.Kind = EditorCommandKind::CopyText}); break;
        case WindowAction::PasteText: StagePaste(); break;
      }
      break;
    case SDL_DROPFILE:
      if (event.drop.file) {
        Dropped(event.drop.file);
        SDL_free(event.drop.file);
      }
      break;
    case SDL_KEYUP: keys_->KeyUp(PcKeyOf(event.key, display_.AltGrHeld()).Key); break;
    case SDL_TEXTINPUT: keys_->TextInput(event.text.text); break;
    case SDL_MOUSEMOTION: MovePointer(event.motion.x, event.motion.y); break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      MovePointer(event.button.x, event.button.y);
      MouseButton button;
      switch (event.button.button) {
        case SDL_BUTTON_LEFT: button = MouseButton::Left; break;
        case SDL_BUTTON_RIGHT: button = MouseButton::Right; break;
        case SDL_BUTTON_MIDDLE: button = MouseButton::Middle; break;
        default: return;
      }
      StageButton(button, event.type == SDL_MOUSEBUTTONDOWN);
      break;
    }
    default: break;
  }
}

// A press while the button is down, or a release while it is up (given already when the window
// lost it), changes nothing.
void WindowDevice::StageButton(MouseButton button, bool down) {
  bool& held = buttons_down_[static_cast<int>(button)];
  if (held == down) return;
  held = down;
  StageKeys();  // keys typed before the click stay before it
  staged_.push_back({.What = down ? StagedInput::Press : StagedInput::Release, .Button = button});
}

// A button let go where the window cannot see it (another window took the pointer or the
// focus, the window was minimised) would stay down for ever, and every move would paint.
void WindowDevice::ReleaseHeldButtons() {
  for (MouseButton button : {MouseButton::Left, MouseButton::Right, MouseButton::Middle})
    StageButton(button, false);
}

// The user who dropped a file goes on at the page: the window takes the keyboard.
void WindowDevice::Dropped(std::string path) {
  StageCommand({.Kind = EditorCommandKind::DropFile, .Path = std::move(path)});
  SDL_RaiseWindow(window_);
}

// Keys typed before the command stay before it.
void WindowDevice::StageCommand(EditorCommand command) {
  StageKeys();
  staged_.push_back({.What = StagedInput::Command, .Given = std::move(command)});
}

// The clipboard is read at the key press, so that the text pasted is the one the recording holds.
void WindowDevice::StagePaste() {
  char* text = SDL_GetClipboardText();
  if (text && *text) StageCommand({.Kind = EditorCommandKind::PasteText, .Text = text});
  SDL_free(text);
}

void WindowDevice::TextCopied(const EditorCommand& /*command*/, const std::string& utf8_text) {
  SDL_SetClipboardText(utf8_text.c_str());
}

void WindowDevice::SetTitle(const std::string& utf8_title) {
  SDL_SetWindowTitle(window_, utf8_title.c_str());
}

void WindowDevice::HandleWindowEvent(const SDL_Event& event) {
  switch (event.window.event) {
    case SDL_WINDOWEVENT_CLOSE: throw ProgramExit{0};
    case SDL_WINDOWEVENT_FOCUS_LOST:
      display_.ForgetHeldKeys();
      ReleaseHeldButtons();
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      StageCommand({.Kind = EditorCommandKind::FocusGained});
      break;
    case SDL_WINDOWEVENT_LEAVE:
    case SDL_WINDOWEVENT_MINIMIZED: ReleaseHeldButtons(); break;
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_RESTORED: presenter_->NeedRedraw(); break;
    default: break;
  }
}

// Window positions become screen pixels through the page's place in the window; around the
// page they fall on its nearest edge.
void WindowDevice::MovePointer(int window_x, int window_y) {
  int width = 0, height = 0;
  SDL_GetWindowSize(window_, &width, &height);
  const PagePlacement place = PlacePage(width, height);
  const int x = place.ScreenX(window_x), y = place.ScreenY(window_y);
  StageKeys();
  // Only the last of a run of moves can be seen by the program.
  if (!staged_.empty() && staged_.back().What == StagedInput::Move) {
    staged_.back().X = x;
    staged_.back().Y = y;
  } else {
    staged_.push_back({.What = StagedInput::Move, .X = x, .Y = y});
  }
}

// Whether a manager runs is asked only on the way into full screen: the way out follows the way
// in. A full screen that the manager made (its own key, a panel's menu) is left by F11 too.
void WindowDevice::ToggleFullScreen() {
  if ((SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0) {
    LeaveFullScreen();
  } else if (covered_from_ || !WindowManagerRuns(window_)) {
    ToggleCoverDisplay();
  } else if (ManagerShowsFullScreen(window_)) {
    AskManagerToLeaveFullScreen(window_);
  } else {
    SDL_GetWindowSize(window_, &windowed_width_, &windowed_height_);
    windowed_maximised_ = (SDL_GetWindowFlags(window_) & SDL_WINDOW_MAXIMIZED) != 0;
    SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
  }
  presenter_->NeedRedraw();
}

// SDL keeps the full screen's size where no manager answers (an offscreen display); a manager
// gives the window this size back anyway. A maximised window is maximised again.
void WindowDevice::LeaveFullScreen() {
  SDL_SetWindowFullscreen(window_, 0);
  if (windowed_maximised_)
    SDL_MaximizeWindow(window_);
  else
    SDL_SetWindowSize(window_, windowed_width_, windowed_height_);
}

// With no window manager the window covers the display itself, then goes back to its place.
void WindowDevice::ToggleCoverDisplay() {
  if (covered_from_) {
    SDL_SetWindowPosition(window_, covered_from_->X, covered_from_->Y);
    SDL_SetWindowSize(window_, covered_from_->Width, covered_from_->Height);
    covered_from_.reset();
    return;
  }
  WindowPlace place;
  SDL_Rect display;
  SDL_GetWindowPosition(window_, &place.X, &place.Y);
  SDL_GetWindowSize(window_, &place.Width, &place.Height);
  if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &display) != 0) return;
  SDL_SetWindowPosition(window_, display.x, display.y);
  SDL_SetWindowSize(window_, display.w, display.h);
  SDL_RaiseWindow(window_);
  covered_from_ = place;
}

void WindowDevice::SaveScreenshot() {
  const std::string path = FreeScreenshotPath();
  std::string error;
  // The reason names the file already.
  if (!WriteScreenPng(screen_, path, error))
    std::fprintf(stderr, "pagedit: %s\n", TerminalSafe(error).c_str());
}

void WindowDevice::ShowSystemPointer(bool shown) {
  SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
}

}  // namespace pagedit
