// The keyboard, timer and mouse driver as the editor sees them. The backends implement the
// hooks: the window (real time, SDL events), the script player (virtual clock) and the web page
// (real time, the page's events).
#pragma once

#include <cstdint>

#include "platform/keyboard_buffer.h"
#include "platform/mouse_driver.h"

namespace pagedit {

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
  virtual void WaitMilliseconds(int milliseconds) = 0;
  void CallMouseDriver(MouseRegisterRecord& registers);

  // The main loop reaches its poll point: a pass is about to begin.
  virtual void AtPollPoint() {}

  MouseDriver& Mouse() { return mouse_; }
  const MouseDriver& Mouse() const { return mouse_; }
  KeyboardBuffer& Keyboard() { return keyboard_; }

 protected:
  // Take in what has arrived (window events); must not wait.
  virtual void CollectInput() {}
  // Wait until input may have arrived; called while a key read finds the buffer empty.
  virtual void WaitForInput() = 0;

 private:
  MouseDriver mouse_;
  KeyboardBuffer keyboard_;
};

}  // namespace pagedit
