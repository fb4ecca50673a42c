#include "session/editing_session.h"

#include <cstdio>

#include "host/exit_signals.h"
#include "host/terminal_text.h"
#include "pc/program_exit.h"
#include "session/dropped_files.h"
#include "session/opened_page.h"
#include "session/saved_page.h"
#include "session/text_clipboard.h"
#include "session/window_title.h"

namespace pagedit {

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

EditingSession::EditingSession(EditorState& state, SessionOptions options)
    : state_(state), options_(std::move(options)), steps_(state) {
  if (!options_.RecoveryDirectory.empty()) recovery_.emplace(options_.RecoveryDirectory);
}

bool EditingSession::Begin() {
  // Whether or not a page can be kept, a signal ends the program its own way, with 128 + it.
  CatchExitSignals();
  if (recovery_) TidyRecoveryDirectory(recovery_->Directory());
  // Opening the kept page answers the note: it is taken, not shown.
  kept_note_shown_ =
      options_.ShowKeptNote && TakeKeptNote(options_.RecoveryDirectory) && !options_.Recover;
  std::string recovered;
  if (options_.Recover && !OpenKeptPage(recovered)) return false;
  // Opened before the history starts: there is no undoing it.
  const bool opened_rpg =
      !options_.OpenPage.empty() && OpenPage(state_, options_.OpenPage) == ".rpg";
  keys_at_start_ = state_.device.Keyboard().BytesTaken();
  steps_.Start();
  if (recovery_ && !recovered.empty()) AdoptKeptPage(recovered);
  // A fresh page loses nothing; the kept page is saved nowhere yet. An opened page is held to
  // what its opening drew, as opening it again draws it: around a file that leaves part of the
  // page uncovered the start-up's pixels stay, and a missing or damaged file gives the start-up
  // page, whatever other file its name names (kep.vrn beside kep.bmp).
  const PageColours& colours = steps_.Settings().Colours;
  if (!options_.Recover)
    saved_.Take({steps_.PageRows(), colours.Background}, colours, state_.Documents.FileName,
                steps_.PageRows(), opened_rpg);
  UpdateModified();
  started_ = true;
  return true;
}

bool EditingSession::OpenKeptPage(std::string& path) {
  std::string error;
  path = *options_.Recover;
  if (path.empty()) {
    const NewestKeptPage newest =
        options_.RecoverFrom.empty() ? NewestKeptPage{} : NewestRecoveryFile(options_.RecoverFrom);
    for (const std::string& passed_over : newest.PassedOver)
      std::fprintf(stderr, "pagedit: %s: a damaged kept page, passed over\n",
                   TerminalSafe(passed_over).c_str());
    if (!newest.Path) {
      std::fprintf(stderr, "pagedit: no kept page in %s\n",
                   options_.RecoverFrom.empty() ? "any folder (no home folder is known)"
                                                : TerminalSafe(options_.RecoverFrom).c_str());
      return false;
    }
    path = *newest.Path;
  }
  std::string bound_file;  // not taken up yet: the page is bound to no file
  if (!LoadRecoveryFile(state_, path, bound_file, error)) {
    std::fprintf(stderr, "pagedit: %s: %s\n", TerminalSafe(path).c_str(),
                 TerminalSafe(error).c_str());
    return false;
  }
  return true;
}

// The page opened is kept where it was: no change, no second copy. One that another program
// keeps is this program's page as much as that one's: it is kept at once as a copy of its own.
void EditingSession::AdoptKeptPage(const std::string& path) {
  if (recovery_->Adopt(path, steps_.PageRows(), steps_.Settings(), state_.Documents.FileName,
                       /*bound_file=*/{}) != RecoveryFile::Adoption::HeldByAnother)
    return;
  std::fprintf(stderr,
               "pagedit: %s is kept by another pagedit; this one keeps its page as a copy\n",
               TerminalSafe(path).c_str());
  KeepPage(state_.Documents.FileName);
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
  const PassEnd end = RunPass(state_);
  name_before_pass_.reset();
  return end;
}

void EditingSession::NoteBeforePass() {
  steps_.PassBegins();
  // A program ended in the pass (the window closed while NAME: is half typed) keeps this name.
  name_before_pass_ = state_.Documents.FileName;
  pages_saved_before_ = state_.Documents.PagesSaved;
}

// Runs at the poll point after the pass, the page as the pass left it. A save or a load is a
// step of its own, and the file it wrote or read is what the page is held to from then on.
void EditingSession::NoteAfterPass() {
  const bool renamed = state_.Documents.FileName != steps_.Settings().FileName;
  const bool changed = steps_.PassEnded();
  FollowPage();
  const bool vrn_loaded = state_.Hits.LoadButtonState == HitClicked,
             rpg_loaded = state_.Hits.RpgButtonState == HitClicked;
  if (state_.Documents.PagesSaved != pages_saved_before_) {
    steps_.CloseStep();
    TakeSavedPage(".vrn", true);
  } else if (vrn_loaded || rpg_loaded) {
    if (changed) steps_.CloseStep();
    TakeSavedPage(rpg_loaded ? ".rpg" : ".vrn", false);
  } else if (renamed) {
    HoldToNamedFile();
  } else if (changed) {
    UpdateModified();
  }
}

// A command is a step of its own: the step going on ends, and what it changed is filed at once.
// A drop keeps NAME:, so the page is held to the file it was held to before. A copy changes
// nothing, and the keys of a paste are typed in the passes that take them.
void EditingSession::TakeEditorCommands() {
  while (auto command = state_.device.EditorCommands().Take()) {
    const std::string name = state_.Documents.FileName;
    switch (command->Kind) {
      case EditorCommandKind::Undo: steps_.Undo(); break;
      case EditorCommandKind::Redo: steps_.Redo(); break;
      case EditorCommandKind::DropFile:
        steps_.CloseStep();
        DropFile(state_, command->Path);
        steps_.PassEnded();
        steps_.CloseStep();
        break;
      case EditorCommandKind::CopyText:
        state_.device.TextCopied(*command, CopiedText(state_, steps_.PageRows()));
        break;
      case EditorCommandKind::PasteText: PasteTextAtCursor(state_, command->Text); break;
    }
    FollowPage();
    if (state_.Documents.FileName != name)
      HoldToNamedFile();
    else
      UpdateModified();
  }
}

// The file is read back as LOAD VRN would read it; a save that cannot be read back holds the
// page to nothing, a load that drew nothing leaves it held as it was.
void EditingSession::TakeSavedPage(std::string_view extension, bool written) {
  const PageColours& colours = steps_.Settings().Colours;
  auto reloaded =
      ReloadPage(state_.Documents.FileName + std::string(extension), colours.Background);
  if (reloaded) {
    if (extension == ".vrn")
      colours_of_files_[std::string(NameSavedUnder(state_.Documents.FileName))] = colours;
    saved_.Take(std::move(*reloaded), colours, state_.Documents.FileName, steps_.PageRows(),
                extension == ".rpg");
  } else if (written) {
    saved_.Forget();
  }
  UpdateModified();
}

// A file of the new name is what the page is held to now, with the colours of its last save or
// load in this program when it had one (undo and redo bring names back), else the colours in
// force, since the file keeps none; with no file of that name, the page stays held as it was.
void EditingSession::HoldToNamedFile() {
  const PageColours& in_force = steps_.Settings().Colours;
  const std::string name(NameSavedUnder(state_.Documents.FileName));
  auto reloaded = ReloadPage(name + ".vrn", in_force.Background);
  if (reloaded) {
    const auto known = colours_of_files_.find(name);
    saved_.Take(std::move(*reloaded), known != colours_of_files_.end() ? known->second : in_force,
                state_.Documents.FileName, steps_.PageRows());
  }
  UpdateModified();
}

void EditingSession::FollowPage() {
  const std::uint8_t* rows = steps_.PageRows().data();
  for (int y : steps_.RowsChanged())
    saved_.NoteRow(y, rows + static_cast<std::size_t>(y) * ScreenWidth);
}

void EditingSession::UpdateModified() {
  modified_ = !saved_.Holds(steps_.Settings().Colours, state_.Documents.FileName);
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
  KeepPage(state_.Documents.FileName);
  modified_since_ = now;
}

bool EditingSession::KeepPage(const std::string& file_name) {
  std::string error;
  if (recovery_->Write(steps_.PageRows(), steps_.Settings(), file_name, /*bound_file=*/{}, error))
    return true;
  if (!fault_told_)
    std::fprintf(stderr, "pagedit: the unsaved page cannot be kept in %s: %s\n",
                 TerminalSafe(recovery_->Directory()).c_str(), TerminalSafe(error).c_str());
  fault_told_ = true;
  return false;
}

// Nothing unsaved: what this program kept while changes were pending is of no use any more.
bool EditingSession::KeepOrRemove(const std::string& file_name) {
  if (!recovery_) return false;
  if (!Modified()) {
    recovery_->Remove();
    return false;
  }
  return KeepPage(file_name);
}

// In a pass, the page is the one the session last looked at, under the name it had then.
bool EditingSession::KeepAsAtEnd() {
  return started_ && KeepOrRemove(name_before_pass_.value_or(state_.Documents.FileName));
}

void EditingSession::End() {
  if (!started_) return;
  if (!recovery_ && Modified() && options_.TellsWhenNotKept)
    std::fputs(
        "pagedit: the unsaved page cannot be kept: no folder for it (neither XDG_STATE_HOME nor "
        "HOME is set)\n",
        stderr);
  if (!KeepOrRemove(name_before_pass_.value_or(state_.Documents.FileName))) return;
  std::fprintf(stderr, "pagedit: the unsaved page is kept in %s (pagedit --recover opens it)\n",
               TerminalSafe(recovery_->Path()).c_str());
}

// Built only when something it shows has changed: it is asked for in every pass.
void EditingSession::ShowTitle() {
  if (kept_note_shown_ && state_.device.Keyboard().BytesTaken() != keys_at_start_)
    kept_note_shown_ = false;
  if (title_shown_ && title_shown_->Shows(state_, Modified(), kept_note_shown_)) return;
  title_shown_ = TitleContentOf(state_, Modified(), kept_note_shown_);
  state_.device.ShowTitle(kept_note_shown_ ? KeptPageTitle() : WindowTitle(state_, Modified()));
}

std::vector<StateVariable> EditingSession::StateVariables() const {
  return {{"UndoSteps",
           static_cast<long long>(steps_.History().UndoCount() + (steps_.StepOpen() ? 1 : 0))},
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
