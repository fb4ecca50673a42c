/*
 * Every call collects arrived input first, so its answer reflects the newest events.
 */
#include "platform/device.h"

#include "platform/program_exit.h"

namespace pagedit {

bool Device::KeyAvailable() {
  CollectInput();
  return keyboard_.Available();
}

std::uint8_t Device::ReadKeyByte() {
  CollectInput();
  while (!keyboard_.Available()) {
    WaitForInput();
    CollectInput();
  }
  // A pending break counts as available with no byte queued, so this precedes Pop.
  if (keyboard_.BreakPending()) throw ProgramExit{255};
  return keyboard_.Pop();
}

void Device::CallMouseDriver(MouseRegisterRecord& registers) {
  CollectInput();
  mouse_.Call(registers);
}

}  // namespace pagedit
