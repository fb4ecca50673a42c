// The browser backend. The page script queues its events; the device takes them one at a time
// where the program hands back, and tells the page which rows of its picture changed: the page
// presents them at its next frame.
#include "backends/browser/browser_device.h"

#include <emscripten.h>

#include <algorithm>

#include "pc/pixel_rows.h"

namespace pagedit {
namespace {

constexpr int InputWaitMilliseconds = 10;
// How far the program's clock may fall behind real time: a few frames, so that a display of few
// frames a second still gives the program its time, while a stall of the page costs the program
// the time lost beyond them, never a burst of passes to catch up.
constexpr double MostBehindMilliseconds = 100;

// What the page script queues; the same numbers stand in web/pagedit_page.js.
enum PageEventKind {
  KeyDownEvent = 1,
  KeyUpEvent,
  MoveEvent,
  PressEvent,
  ReleaseEvent,
  PageRequestEvent,
  CopyTextEvent,
  PasteTextEvent,
  FocusEvent
};
enum KeyFlags { ShiftFlag = 1, CtrlFlag = 2, AltFlag = 4, NumLockFlag = 8, RepeatFlag = 16 };
constexpr int EventFields = 4;  // and a text: a key's characters, a file name, a pasted text

// The fields of the oldest queued event, left in the queue. 0 when none waits.
// The bodies below are JavaScript, not C++ to format.
// clang-format off
EM_JS(int, PeekPageEvent, (int* fields), {
  const event = Module["pageEvents"][0];
  if (!event) return 0;
  for (let index = 0; index < 4; ++index) HEAP32[(fields >> 2) + index] = event.fields[index] | 0;
  return 1;
});

// The bytes of the oldest queued event's text in UTF-8, its ending 0 included.
EM_JS(int, PageEventTextSize, (), {
  return lengthBytesUTF8(Module["pageEvents"][0].text || "") + 1;
});

// Takes the oldest queued event: its fields and its text (UTF-8, ended by 0).
EM_JS(void, TakePageEvent, (int* fields, char* text, int text_size), {
  const event = Module["pageEvents"].shift();
  for (let index = 0; index < 4; ++index) HEAP32[(fields >> 2) + index] = event.fields[index] | 0;
  stringToUTF8(event.text || "", text, text_size);
});

// A pasted text may be long: the text is taken whole, however long it is.
std::string TakePageEventWithText(int* fields) {
  std::string text(static_cast<std::size_t>(PageEventTextSize()), '\0');
  TakePageEvent(fields, text.data(), static_cast<int>(text.size()));
  text.resize(text.size() - 1);
  return text;
}

// The page reads the picture from the program's memory at its frames, wherever the memory has
// grown to by then.
EM_JS(void, ShowPageThePicture, (const std::uint32_t* pixels), {
  Module["pictureAt"](() => HEAPU8.subarray(pixels, pixels + 640 * 480 * 4));
});

EM_JS(void, MarkPageRows, (int first, int count), { Module["rowsChanged"](first, count); });

// The page counts the passes, to know when the program has seen what it took in.
EM_JS(void, CountPass, (double clock), {
  Module["passes"] = (Module["passes"] | 0) + 1;
  Module["clock"] = clock;
});

// Real time, milliseconds.
EM_JS(double, PageMilliseconds, (), { return performance.now(); });

// Gives the browser the time while the program's clock is ahead of real time by the
// milliseconds: until the page's next frame, or until they are due when that is further off. The
// page holds it while the tab is hidden.
EM_ASYNC_JS(void, RestOnPage, (double milliseconds), { await Module["rest"](milliseconds); });

EM_JS(void, ShowPagePointer, (int shown), { Module["showPointer"](shown !== 0); });

EM_JS(void, AskPageAction, (int action), { Module["pageAction"](action); });

EM_JS(void, SetPageTitle, (const char* title), { document.title = UTF8ToString(title); });

EM_JS(void, AnswerPage, (int request, const char* answer), {
  Module["pageAnswered"](request, UTF8ToString(answer));
});

EM_JS(void, PutTextOnClipboard, (const char* text), { Module["textCopied"](UTF8ToString(text)); });
// clang-format on

MouseButton ButtonOf(int number) {
  switch (number) {
    case 1: return MouseButton::Right;
    case 2: return MouseButton::Middle;
    default: return MouseButton::Left;
  }
}

PcKeyDown KeyOf(const int* fields) {
  const int flags = fields[3];
  return {.Key = static_cast<PcKey>(fields[1]),
          .Number = fields[2],
          .Shift = (flags & ShiftFlag) != 0,
          .Ctrl = (flags & CtrlFlag) != 0,
          .Alt = (flags & AltFlag) != 0,
          .NumLock = (flags & NumLockFlag) != 0,
          .Repeat = (flags & RepeatFlag) != 0};
}

}  // namespace

BrowserDevice::BrowserDevice(Surface& screen)
    : screen_(screen),
      keys_(Keyboard()),
      pixels_(std::size_t{ScreenWidth} * ScreenHeight),
      clock_start_(PageMilliseconds()) {
  ShowPageThePicture(pixels_.data());
  ShowSystemPointerAsDriverDoes();
}

void BrowserDevice::Wait(int milliseconds) {
  HandChangesToPage();
  if (milliseconds <= 0) return;
  program_clock_ += milliseconds;
  KeepPace();
  HandBack(HandBackPoint::WaitEnd);
}

void BrowserDevice::SetTitle(const std::string& utf8_title) { SetPageTitle(utf8_title.c_str()); }

void BrowserDevice::PollPointReached() {
  CountPass(static_cast<double>(program_clock_));
  HandBack(HandBackPoint::PollPoint);
  for (const auto& [request, argument] : std::exchange(page_requests_, {})) {
    const std::string answer =
        page_request_handler_ ? page_request_handler_(request, argument) : "";
    AnswerPage(static_cast<int>(request), answer.c_str());
  }
}

// The events in the order they came, up to a release whose press no pass has seen yet: it
// waits, and all behind it.
void BrowserDevice::HandBack(HandBackPoint point) {
  int fields[EventFields];
  while (PeekPageEvent(fields)) {
    if (fields[0] == ReleaseEvent && !PressSeen(ButtonOf(fields[1]), point)) break;
    const std::string text = TakePageEventWithText(fields);
    HandleEvent(fields, text, point);
  }
  keys_.EndOfEvents();
  ShowSystemPointerAsDriverDoes();
}

// The program takes in its input only where it is handed back.
void BrowserDevice::CollectInput() { ShowSystemPointerAsDriverDoes(); }

// A key read with nothing waiting: a short wait on the program's clock, as in the window.
void BrowserDevice::WaitForInput() {
  program_clock_ += InputWaitMilliseconds;
  HandChangesToPage();
  KeepPace();
  HandBack(HandBackPoint::WaitEnd);
}

// The program runs on while its clock is not ahead of real time, and rests once when it is, so
// that it wakes at most once a frame and passes come at the rate of its waits on average.
void BrowserDevice::KeepPace() {
  const double real = PageMilliseconds() - clock_start_;
  const double ahead = static_cast<double>(program_clock_) - real;
  if (ahead > 0)
    RestOnPage(ahead);
  else if (ahead < -MostBehindMilliseconds)
    clock_start_ -= ahead + MostBehindMilliseconds;
}

// The page fetches the clipboard's text for a paste (asynchronously, where the browser allows
// it), and hands it back as an event of its own.
void BrowserDevice::HandleEvent(const int* fields, const std::string& text, HandBackPoint point) {
  switch (fields[0]) {
    case KeyDownEvent: {
      const WindowAction action = keys_.KeyDown(KeyOf(fields));
      if (action == WindowAction::Undo || action == WindowAction::Redo)
        EditorCommands().Push({.Kind = action == WindowAction::Undo ? EditorCommandKind::Undo
                                                                    : EditorCommandKind::Redo});
      else if (action == WindowAction::CopyText)
        EditorCommands().Push({.Kind = EditorCommandKind::CopyText});
      else if (action != WindowAction::None)
        AskPageAction(static_cast<int>(action));
      if (!text.empty()) keys_.TextInput(text.c_str());
      break;
    }
    case KeyUpEvent: keys_.KeyUp(static_cast<PcKey>(fields[1])); break;
    case MoveEvent:
      Mouse().MoveTo(std::clamp(fields[1], 0, ScreenWidth - 1),
                     std::clamp(fields[2], 0, ScreenHeight - 1));
      break;
    case PressEvent:
      Mouse().Press(ButtonOf(fields[1]));
      PressGiven(ButtonOf(fields[1]), point);
      break;
    case ReleaseEvent: Mouse().Release(ButtonOf(fields[1])); break;
    case PageRequestEvent:
      page_requests_.emplace_back(static_cast<PageRequest>(fields[1]), text);
      break;
    case CopyTextEvent: EditorCommands().Push({.Kind = EditorCommandKind::CopyText}); break;
    case FocusEvent: EditorCommands().Push({.Kind = EditorCommandKind::FocusGained}); break;
    case PasteTextEvent:
      if (!text.empty())
        EditorCommands().Push({.Kind = EditorCommandKind::PasteText, .Text = text});
      break;
    default: break;
  }
}

// The changed rows, in one piece for each run of rows. The page compares them with what it shows
// at its next frame, so that a mark drawn and taken back before then costs no frame.
void BrowserDevice::HandChangesToPage() {
  const ConvertedRows rows = ConvertChangedRows(screen_, pixels_, whole_page_wanted_, RgbaPixels);
  for (int y = 0; y < ScreenHeight;) {
    if (!rows.test(y)) {
      ++y;
      continue;
    }
    const int first = y;
    while (y < ScreenHeight && rows.test(y)) ++y;
    MarkPageRows(first, y - first);
  }
  screen_.ForgetChanges();
  whole_page_wanted_ = false;
  ShowSystemPointerAsDriverDoes();
}

void BrowserDevice::TextCopied(const EditorCommand& /*command*/, const std::string& utf8_text) {
  PutTextOnClipboard(utf8_text.c_str());
}

void BrowserDevice::ShowSystemPointer(bool shown) { ShowPagePointer(shown ? 1 : 0); }

}  // namespace pagedit
