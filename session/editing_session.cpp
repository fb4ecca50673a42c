#include "session/editing_session.h"

#include <cstdio>
#include <limits>

#include "platform/exit_signals.h"
#include "platform/program_exit.h"
#include "platform/terminal_text.h"
#include "session/dropped_files.h"
#include "session/window_title.h"

namespace pagedit {
namespace {

constexpr std::uint64_t NeverSaved = std::numeric_limits<std::uint64_t>::max();

// The 16 colours as the screen shows them, RRGGBB each: what a stamp changes and undo gives back.
std::string ShownColoursText(const Surface& screen) {
  std::string text;
  char colour[8];
  for (const DisplayColour& shown : screen.ShownColours()) {
    std::snprintf(colour, sizeof colour, "%02x%02x%02x", shown.Red, shown.Green, shown.Blue);
    if (!text.empty()) text += ' ';
    text += colour;
  }
  return text;
}

}  // namespace

EditingSession::EditingSession(EditorState& state, SessionOptions options)
    : state_(state), options_(std::move(options)), steps_(state) {
  if (!options_.RecoveryDirectory.empty()) recovery_.emplace(options_.RecoveryDirectory);
}

bool EditingSession::Begin() {
  if (recovery_) CatchExitSignals();
  // Opening the kept page answers the note: it is taken, not shown.
  kept_note_shown_ = options_.ShowKeptNote && TakeKeptNote(options_.RecoveryDirectory) && !options_.Recover;
  if (options_.Recover) {
    std::string path = *options_.Recover, error;
    if (path.empty()) {
      const auto newest = NewestRecoveryFile(options_.RecoveryDirectory);
      if (!newest) {
        std::fprintf(stderr, "pagedit: no kept page in %s\n", TerminalSafe(options_.RecoveryDirectory).c_str());
        return false;
      }
      path = *newest;
    }
    if (!LoadRecoveryFile(state_, path, error)) {
      std::fprintf(stderr, "pagedit: %s: %s\n", TerminalSafe(path).c_str(), TerminalSafe(error).c_str());
      return false;
    }
    clean_position_ = NeverSaved;  // the kept page is saved nowhere yet
  }
  keys_at_start_ = state_.device.Keyboard().BytesTaken();
  steps_.Start();
  started_ = true;
  return true;
}

PassEnd EditingSession::RunTurn(PassEnd next) {
  if (next == PassEnd::LoopHead) RunLoopHead(state_);
  NoteAfterPass();
  state_.device.AtPollPoint();
  TakeEditorCommands();
  KeepPageWhenDue();
  ShowTitle();
  NoteBeforePass();
  // What the Esc pass itself drew is no change of the page: the kept page is the one before it.
  return RunPass(state_);
}

void EditingSession::NoteBeforePass() {
  steps_.PassBegins();
  pages_saved_before_ = state_.PagesSaved;
}

// Runs at the poll point after the pass, the page as the pass left it.
void EditingSession::NoteAfterPass() {
  const bool changed = steps_.PassEnded();
  const bool loaded = state_.LoadButtonState == HitClicked || state_.RpgButtonState == HitClicked;
  if ((changed && loaded) || state_.PagesSaved != pages_saved_before_) {
    steps_.CloseStep();
    clean_position_ = steps_.History().Position();
  }
}

// A command is a step of its own: the step going on ends, and what it changed is filed at once.
void EditingSession::TakeEditorCommands() {
  while (auto command = state_.device.EditorCommands().Take()) {
    switch (command->Kind) {
      case EditorCommandKind::Undo: steps_.Undo(); break;
      case EditorCommandKind::Redo: steps_.Redo(); break;
      case EditorCommandKind::DropFile:
        steps_.CloseStep();
        DropFile(state_, command->Path);
        steps_.PassEnded();
        steps_.CloseStep();
        break;
    }
  }
}

bool EditingSession::Modified() const {
  return steps_.StepOpen() || steps_.History().Position() != clean_position_;
}

// Every 30 s of the program's clock while changes are pending, so a crash loses at most that.
void EditingSession::KeepPageWhenDue() {
  if (!recovery_ || !Modified()) {
    modified_since_.reset();
    return;
  }
  const long long now = state_.device.ClockMilliseconds();
  if (!modified_since_) modified_since_ = now;
  if (now - *modified_since_ < AutosaveMilliseconds) return;
  KeepPage();
  modified_since_ = now;
}

bool EditingSession::KeepPage() {
  std::string error;
  if (recovery_->Write(steps_.PageRows(), steps_.Settings(), state_.FileName, error)) return true;
  if (!fault_told_)
    std::fprintf(stderr, "pagedit: the unsaved page cannot be kept in %s: %s\n",
                 TerminalSafe(recovery_->Directory()).c_str(), TerminalSafe(error).c_str());
  fault_told_ = true;
  return false;
}

void EditingSession::End() {
  if (!started_ || !recovery_ || !Modified()) return;
  if (!KeepPage()) return;
  LeaveKeptNote(recovery_->Directory());
  std::fprintf(stderr, "pagedit: the unsaved page is kept in %s (pagedit --recover opens it)\n",
               TerminalSafe(recovery_->Path()).c_str());
}

void EditingSession::ShowTitle() {
  if (kept_note_shown_ && state_.device.Keyboard().BytesTaken() != keys_at_start_) kept_note_shown_ = false;
  state_.device.ShowTitle(kept_note_shown_ ? KeptPageTitle() : WindowTitle(state_, Modified()));
}

std::vector<StateVariable> EditingSession::StateVariables() const {
  return {{"UndoSteps", static_cast<long long>(steps_.History().UndoCount() + (steps_.StepOpen() ? 1 : 0))},
          {"RedoSteps", static_cast<long long>(steps_.History().RedoCount())},
          {"Modified", Modified() ? 1 : 0},
          {"ShownColours", ShownColoursText(state_.screen)}};
}

int RunEditingSession(EditingSession& session, const StartupOptions& startup) {
  EditorState& state = session.State();
  try {
    if (!StartUp(state, startup)) return 1;
    if (!session.Begin()) return 1;
    PassEnd next = PassEnd::LoopHead;
    while (next != PassEnd::EndProgram) next = session.RunTurn(next);
    session.End();
    return 0;
  } catch (const ProgramExit& exit) {
    session.End();
    return exit.Code;
  }
}

}  // namespace pagedit
