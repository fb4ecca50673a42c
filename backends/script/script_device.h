// The script player: a device with no window and a virtual clock, whose input comes from a
// script. Commands run only where the program hands back (a poll point, a wait), so a run
// is the same every time.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "backends/script/script_parser.h"
#include "pc/device.h"
#include "pc/state_report.h"
#include "pc/surface.h"

namespace pagedit {

class ScriptDevice : public Device {
 public:
  ScriptDevice(Surface& screen, Script script);

  void SetStateSource(StateSource source);  // the editor's named variables
  long long ClockMilliseconds() const override { return clock_; }
  // The script's own clipboard, which expect clipboard checks; copy-text FILE writes it out too.
  void TextCopied(const EditorCommand& command, const std::string& utf8_text) override;

 protected:
  void Wait(int milliseconds) override;  // returns at once, moves the clock on
  void PollPointReached() override;      // the main loop is about to begin a pass
  void WaitForInput() override;          // a key read found the buffer empty: a short wait
  // await: true once the file is there, looked for on the wall clock (the script's clock stands
  // still meanwhile); false when it is not there within a minute.
  virtual bool AwaitFile(const std::string& path);

 private:
  // What the script waits for before its next command.
  enum class Hold { FirstPollPoint, Passes, Clock };

  void ClockMoved();
  void RunCommands();
  void Run(const ScriptCommand& command);
  void CheckVariable(const ScriptCommand& command);
  void WriteState(const ScriptCommand& command);
  std::vector<StateVariable> StateVariables() const;
  [[noreturn]] void Fail(int line, const std::string& message) const;

  Surface& screen_;
  Script script_;
  StateSource source_;
  std::size_t next_ = 0;
  Hold hold_ = Hold::FirstPollPoint;
  long long passes_left_ = 0;
  long long resume_at_ = 0;
  long long pass_started_at_ = 0;  // for the timeout of a pass that never ends
  long long clock_ = 0;
  std::string clipboard_;
  std::deque<int> copy_lines_;  // of the copies not yet answered
};

}  // namespace pagedit
