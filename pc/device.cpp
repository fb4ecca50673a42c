/*
 * Joins the keyboard buffer, the mouse driver and the backend's hooks into the calls the editor
 * makes. Key reads and mouse calls first collect what has arrived, while waits and poll points
 * finish with the exit check. A pass count and a wait flag link the two.
 */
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
  // A pending break also makes Available true, perhaps with no byte waiting, so it must be handled
  // before Pop.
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
  ++poll_points_;
  PollPointReached();
  EndOnRequestedExit();
}

// The pass's mouse reads follow the poll point, so a press given at a wait's end is seen in the
// next pass.
void Device::PressGiven(MouseButton button, HandBackPoint point) {
  press_seen_in_[static_cast<int>(button)] =
      poll_points_ + (point == HandBackPoint::PollPoint ? 0 : 1);
}

bool Device::PressSeen(MouseButton button, HandBackPoint point) const {
  const long long seen_in = press_seen_in_[static_cast<int>(button)];
  // A press stored for pass 6 is seen at the end of a wait in pass 6, but at a poll point only
  // from 7: at poll point 6 that pass has yet to read the mouse.
  return point == HandBackPoint::PollPoint ? poll_points_ > seen_in : poll_points_ >= seen_in;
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
