// A device for unit tests: a virtual clock, and the keyboard and mouse driven by the test.
#pragma once

#include "pc/device.h"
#include "pc/program_exit.h"

namespace pagedit {

class TestDevice : public Device {
 public:
  explicit TestDevice(bool mouse_present = true) : Device(mouse_present) {}
  long long clock = 0;

 protected:
  void Wait(int milliseconds) override { clock += milliseconds; }
  // A read that would wait for ever ends the run instead.
  void WaitForInput() override { throw ProgramExit{-1}; }
};

}  // namespace pagedit
