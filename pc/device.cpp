#include "pc/device.h"

#include "pc/program_exit.h"

namespace pagedit {

bool Device::KeyAvailable() {
  CollectInput();
  return keyboard_.Available();
}

std::uint8_t Device::ReadKeyByte() {
  CollectInput();
  while (!keyboard_.Available()) {
    EndOnRequestedExit();
    waited_since_poll_point_ = true;
    WaitForInput();
    CollectInput();
  }
  if (keyboard_.BreakPending()) throw ProgramExit{255};
  return keyboard_.Pop();
}

void Device::WaitMilliseconds(int milliseconds) {
  if (milliseconds > 0) waited_since_poll_point_ = true;
  Wait(milliseconds);
  EndOnRequestedExit();
}

void Device::AtPollPoint() {
  if (!waited_since_poll_point_) Wait(PassWithoutWaitMilliseconds);
  waited_since_poll_point_ = false;
  PollPointReached();
  EndOnRequestedExit();
}

void Device::ShowTitle(std::string_view utf8_title) {
  if (utf8_title == title_) return;
  title_ = utf8_title;
  SetTitle(title_);
}

void Device::ShowSystemPointerAsDriverDoes() {
  const bool shown = mouse_.CursorShown();
  if (shown == system_pointer_shown_) return;
  ShowSystemPointer(shown);
  system_pointer_shown_ = shown;
}

void Device::CallMouseDriver(MouseRegisterRecord& registers) {
  CollectInput();
  mouse_.Call(registers);
}

}  // namespace pagedit
