// The script player: runs the script's commands where the program hands back, on a virtual
// clock, and ends the run when a check fails or the script is done.
#include "backends/script/script_device.h"

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <thread>
#include <utility>
#include <variant>

#include "backends/recorder/quoted_text.h"
#include "backends/script/state_json.h"
#include "formats/png_writer.h"
#include "host/output_file.h"
#include "host/terminal_text.h"
#include "pc/cp437.h"
#include "pc/program_exit.h"

namespace pagedit {
namespace {

// The exit code of a run that Fail ends; a script that reaches its end exits with 0.
constexpr int FailedExitCode = 65;
// Each turn of a key read with nothing waiting moves the clock by this much, so a wait command
// still comes due while the program sits waiting for a key.
constexpr long long InputWaitMilliseconds = 10;
// Measured on the virtual clock, not in real time: a pass may take exactly 60,000 ms, and the
// first clock step beyond that fails the run.
constexpr long long PassTimeoutMilliseconds = 60'000;

// For failure messages: a text goes through JsonString, so that it can be told from a number.
std::string ShownValue(const std::variant<long long, std::string>& value) {
  if (const auto* number = std::get_if<long long>(&value)) return std::to_string(*number);
  return JsonString(Cp437ToUtf8(std::get<std::string>(value)));
}

// A text is compared in UTF-8. For a number the whole expected string must parse as decimal: "12"
// and "012" match 12, while "12a", "+12" and an empty string match no number.
bool Matches(const std::variant<long long, std::string>& value, const std::string& expected) {
  if (const auto* text = std::get_if<std::string>(&value)) return Cp437ToUtf8(*text) == expected;
  long long number = 0;
  const auto [end, result] =
      std::from_chars(expected.data(), expected.data() + expected.size(), number);
  return result == std::errc() && end == expected.data() + expected.size() &&
         number == std::get<long long>(value);
}

}  // namespace

ScriptDevice::ScriptDevice(Surface& screen, Script script)
    : screen_(screen), script_(std::move(script)) {}

void ScriptDevice::SetStateSource(StateSource source) { source_ = std::move(source); }

void ScriptDevice::Wait(int milliseconds) {
  // A negative wait counts as 0, so the clock never runs backwards.
  clock_ += std::max(milliseconds, 0);
  ClockMoved();
}

void ScriptDevice::WaitForInput() {
  clock_ += InputWaitMilliseconds;
  ClockMoved();
}

// Another program takes its turn between two passes (writes or removes the page's file, say)
// and makes the file when it is done.
bool ScriptDevice::AwaitFile(const std::string& path) {
  // Real time, because the other program knows nothing of the virtual clock, which stands still
  // during this loop.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (access(path.c_str(), F_OK) != 0) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

void ScriptDevice::PollPointReached() {
  pass_started_at_ = clock_;
  // The count goes down only while passes are held. After "passes 2" the next poll point leaves 1,
  // and the one after it reaches 0 and runs the commands that follow.
  if (hold_ == Hold::FirstPollPoint || (hold_ == Hold::Passes && --passes_left_ == 0))
    RunCommands();
}

// Called after every step of the clock. It either resumes a script held by a wait command or
// checks that the program still reaches its poll points; a wait command itself has no time limit.
void ScriptDevice::ClockMoved() {
  if (hold_ == Hold::Clock) {
    // The program's waits are not cut short to fit. With "wait 50" given at clock 200 and a
    // program wait of 100, the commands run at 300, not at 250.
    if (clock_ >= resume_at_) RunCommands();
    return;
  }
  if (clock_ - pass_started_at_ <= PassTimeoutMilliseconds) return;
  if (hold_ == Hold::FirstPollPoint)
    Fail(script_.Commands.empty() ? 1 : script_.Commands.front().Line,
         "expected the main loop to begin within 60 s, found none");
  // RunCommands has already stepped past the passes command that holds the script, so that command
  // is at next_ - 1.
  Fail(script_.Commands[next_ - 1].Line, "expected a pass to end within 60 s, found none");
}

// Runs commands until one has to hold the script, then returns to the program. next_ moves on
// before a command is acted on, so the next call begins with the one after it.
void ScriptDevice::RunCommands() {
  while (next_ < script_.Commands.size()) {
    const ScriptCommand& command = script_.Commands[next_++];
    if (command.Kind == ScriptCommandKind::Passes && command.Amount > 0) {
      hold_ = Hold::Passes;
      passes_left_ = command.Amount;
      // Commands may also run in the middle of a pass, when a wait comes due; the time limit
      // starts afresh from here.
      pass_started_at_ = clock_;
      return;
    }
    if (command.Kind == ScriptCommandKind::Wait && command.Amount > 0) {
      hold_ = Hold::Clock;
      resume_at_ = clock_ + command.Amount;
      return;
    }
    Run(command);
  }
  // The exception unwinds out of the program from within its own wait or poll point, so nothing
  // after the last command is played.
  throw ProgramExit{0};
}

void ScriptDevice::Run(const ScriptCommand& command) {
  switch (command.Kind) {
    case ScriptCommandKind::Mouse: Mouse().MoveTo(command.X, command.Y); break;
    case ScriptCommandKind::Press: Mouse().Press(command.Button); break;
    case ScriptCommandKind::Release: Mouse().Release(command.Button); break;
    case ScriptCommandKind::Key:
    case ScriptCommandKind::Text:
      // The cast keeps bytes above 127 in the range 128 to 255 where char is signed.
      for (char byte : command.Bytes) Keyboard().Push(static_cast<std::uint8_t>(byte));
      break;
    case ScriptCommandKind::Break: Keyboard().PushBreak(); break;
    case ScriptCommandKind::Undo: EditorCommands().Push({.Kind = EditorCommandKind::Undo}); break;
    case ScriptCommandKind::Redo: EditorCommands().Push({.Kind = EditorCommandKind::Redo}); break;
    case ScriptCommandKind::Focus:
      EditorCommands().Push({.Kind = EditorCommandKind::FocusGained});
      break;
    case ScriptCommandKind::Await:
      if (!AwaitFile(command.Argument))
        Fail(command.Line, "expected " + command.Argument + " within 60 s, found none");
      break;
    case ScriptCommandKind::Drop:
      EditorCommands().Push({.Kind = EditorCommandKind::DropFile, .Path = command.Argument});
      break;
    case ScriptCommandKind::Screenshot: {
      std::string error;
      if (!WriteScreenPng(screen_, command.Argument, error))
        Fail(command.Line, "the screenshot cannot be written to " + error);
      break;
    }
    case ScriptCommandKind::State: WriteState(command); break;
    case ScriptCommandKind::ExpectVariable: CheckVariable(command); break;
    case ScriptCommandKind::ExpectPixel: {
      const int found = screen_.getpixel(command.X, command.Y);
      if (found != command.Amount)
        Fail(command.Line, "expected pixel " + std::to_string(command.X) + " " +
                               std::to_string(command.Y) + " " + std::to_string(command.Amount) +
                               ", found " + std::to_string(found));
      break;
    }
    case ScriptCommandKind::CopyText:
      // TextCopied takes this line number back when the copy is answered, to name it should
      // writing the file fail.
      copy_lines_.push_back(command.Line);
      EditorCommands().Push({.Kind = EditorCommandKind::CopyText, .Path = command.Argument});
      break;
    case ScriptCommandKind::PasteText:
      EditorCommands().Push({.Kind = EditorCommandKind::PasteText, .Text = command.Argument});
      break;
    case ScriptCommandKind::ExpectClipboard:
      // Compared with the text of the latest TextCopied call, so a copy the program has not yet
      // answered does not count.
      if (clipboard_ != command.Expected)
        Fail(command.Line, "expected clipboard " + QuotedText(command.Expected) + ", found " +
                               QuotedText(clipboard_));
      break;
    case ScriptCommandKind::Passes:
    case ScriptCommandKind::Wait: break;  // zero: nothing to wait for
  }
}

// Answers the copies in the order they were given: none is dropped on the way.
void ScriptDevice::TextCopied(const EditorCommand& command, const std::string& utf8_text) {
  clipboard_ = utf8_text;
  const int line = copy_lines_.empty() ? 0 : copy_lines_.front();
  if (!copy_lines_.empty()) copy_lines_.pop_front();
  // Without a file name the text is kept only for the clipboard check.
  if (command.Path.empty()) return;
  std::string error;
  const auto write = [&utf8_text](std::FILE* file) {
    return std::fwrite(utf8_text.data(), 1, utf8_text.size(), file) == utf8_text.size();
  };
  if (!WriteOutputFile(command.Path, write, error))
    Fail(line, "the text cannot be written to " + error);
}

void ScriptDevice::CheckVariable(const ScriptCommand& command) {
  const auto variables = StateVariables();
  const auto found = std::find_if(
      variables.begin(), variables.end(),
      [&command](const StateVariable& variable) { return variable.Name == command.Argument; });
  const std::string wanted =
      "expected " + command.Argument + " " + (command.Expected.empty() ? "\"\"" : command.Expected);
  // Fail throws, so the end iterator is never dereferenced below.
  if (found == variables.end()) Fail(command.Line, wanted + ", found no such variable");
  if (!Matches(found->Value, command.Expected))
    Fail(command.Line, wanted + ", found " + ShownValue(found->Value));
}

void ScriptDevice::WriteState(const ScriptCommand& command) {
  const std::string json = StateToJson(StateVariables());
  std::string error;
  const auto write = [&json](std::FILE* file) {
    return std::fwrite(json.data(), 1, json.size(), file) == json.size();
  };
  if (!WriteOutputFile(command.Argument, write, error))
    Fail(command.Line, "the state cannot be written to " + error);
}

std::vector<StateVariable> ScriptDevice::StateVariables() const {
  std::vector<StateVariable> variables;
  // The program's variables come first, and CheckVariable takes the first match: one that shares a
  // name with the device's own hides it there. Without a source only the device's own are listed.
  if (source_) variables = source_();
  const MouseDriver& mouse = Mouse();
  const std::pair<const char*, long long> own[] = {
      {"getbkcolor", screen_.getbkcolor()},
      {"MouseX", mouse.X()},
      {"MouseY", mouse.Y()},
      {"MouseMinX", mouse.MinX()},
      {"MouseMaxX", mouse.MaxX()},
      {"MouseMinY", mouse.MinY()},
      {"MouseMaxY", mouse.MaxY()},
      {"Clock", clock_},
  };
  for (const auto& [name, value] : own) variables.push_back({name, value});
  return variables;
}

// Never returns: callers rely on the throw to stop the script at the first failure.
void ScriptDevice::Fail(int line, const std::string& message) const {
  std::fprintf(stderr, "%s:%d: %s\n", TerminalSafe(script_.FileName).c_str(), line,
               TerminalSafe(message).c_str());
  throw ProgramExit{FailedExitCode};
}

}  // namespace pagedit
