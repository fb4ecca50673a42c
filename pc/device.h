// The keyboard, timer and mouse driver as the editor sees them. The backends implement the
// hooks: the window (real time, SDL events), the script player (virtual clock) and the web page
// (real time, the page's events).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "pc/editor_commands.h"
#include "pc/keyboard_buffer.h"
#include "pc/mouse_driver.h"

namespace pagedit {

// Where a backend hands input to the program: at its poll point, or at the end of a wait.
enum class HandBackPoint { PollPoint, WaitEnd };

class Device {
 public:
  explicit Device(bool mouse_present = true) : mouse_(mouse_present) {}
  virtual ~Device() = default;
  Device(const Device&) = delete;
  Device& operator=(const Device&) = delete;

  // True when a key byte waits; never waits, consumes nothing.
  bool KeyAvailable();
  // Waits for the next key byte. A pending Ctrl+Break ends the program with exit code 255.
  std::uint8_t ReadKeyByte();
  void WaitMilliseconds(int milliseconds);
  void CallMouseDriver(MouseRegisterRecord& registers);

  // The main loop reaches its poll point: a pass is about to begin. A pass that ended without
  // a wait (one cut short) first waits PassWithoutWaitMilliseconds, so that time moves on, the
  // page is shown and input comes in even while every pass is cut short.
  void AtPollPoint();
  static constexpr int PassWithoutWaitMilliseconds = 1;

  MouseDriver& Mouse() { return mouse_; }
  const MouseDriver& Mouse() const { return mouse_; }
  KeyboardBuffer& Keyboard() { return keyboard_; }

  // What lives around the page: the window's own commands, its title, the program's clock (the
  // sum of its waits). A device without a window has no title.
  EditorCommandQueue& EditorCommands() { return editor_commands_; }
  // Hands the title on only when it changed.
  void ShowTitle(std::string_view utf8_title);
  // The text a CopyText command read, UTF-8, for the clipboard: the system's in a window, a
  // script's own in a script. A device without one lets it go.
  virtual void TextCopied(const EditorCommand& /*command*/, const std::string& /*utf8_text*/) {}
  virtual long long ClockMilliseconds() const { return 0; }

 protected:
  virtual void SetTitle(const std::string& /*utf8_title*/) {}
  // Over the page the user sees the editor's own pointer only, when the driver hides its cursor.
  void ShowSystemPointerAsDriverDoes();
  virtual void ShowSystemPointer(bool /*shown*/) {}

  // The backend's wait: shows the page and lets the time pass.
  virtual void Wait(int milliseconds) = 0;
  virtual void PollPointReached() {}
  // A press is held through the mouse reads of one pass before its release is given, so that a
  // tap shorter than a pass still places the cursor or paints, as in a script: a backend tells
  // of each press it gives and gives a release only once the press has been seen.
  void PressGiven(MouseButton button, HandBackPoint point);
  bool PressSeen(MouseButton button, HandBackPoint point) const;

  // Take in what has arrived (window events); must not wait.
  virtual void CollectInput() {}
  // Wait until input may have arrived; called while a key read finds the buffer empty.
  virtual void WaitForInput() = 0;

 private:
  MouseDriver mouse_;
  KeyboardBuffer keyboard_;
  EditorCommandQueue editor_commands_;
  std::string title_;
  bool system_pointer_shown_ = true;
  bool waited_since_poll_point_ = true;  // what runs before the first poll point is no pass
  long long poll_points_ = 0;
  std::array<long long, 3>
      press_seen_in_{};  // the poll point of the first pass that reads each press
};

}  // namespace pagedit
