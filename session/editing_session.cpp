#include "session/editing_session.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <new>

#include "documents/document_commands.h"

#include "editor/messages.h"
#include "host/exit_signals.h"
#include "host/host_file_name.h"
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

namespace {

bool BlankPage(const std::vector<std::uint8_t>& rows) {
  for (int y = PageTop; y <= PageBottom; ++y) {
    const std::uint8_t* row = rows.data() + static_cast<std::size_t>(y) * ScreenWidth;
    if (std::any_of(row + PageLeft, row + PageRight + 1,
                    [](std::uint8_t pixel) { return pixel != 0; }))
      return false;
  }
  return true;
}

}  // namespace

EditingSession::EditingSession(EditorState& state, SessionOptions options)
    : state_(state), options_(std::move(options)), steps_(state) {
  if (!options_.RecoveryDirectory.empty()) recovery_.emplace(options_.RecoveryDirectory);
}

bool EditingSession::Begin() {
  keeping_reserve_.reset(new (std::nothrow) std::byte[KeepingReserveBytes]);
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
  if (!options_.Recover) {
    saved_.Take({steps_.PageRows(), colours.Background}, colours, state_.Documents.FileName,
                steps_.PageRows(), opened_rpg);
    if (state_.Documents.Bound && state_.Documents.Bound->File.Identity)
      held_file_ = state_.Documents.Bound->File;
  }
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
  std::string bound_file;
  if (!LoadRecoveryFile(state_, path, bound_file, error)) {
    std::fprintf(stderr, "pagedit: %s: %s\n", TerminalSafe(path).c_str(),
                 TerminalSafe(error).c_str());
    return false;
  }
  BindRecoveredPage(bound_file);
  return true;
}

// A kept page goes back to the file it belongs to, wherever the program was started, so that
// SAVE VRN saves it there; one whose folder is gone belongs to no file any more.
void EditingSession::BindRecoveredPage(const std::string& bound_file) {
  if (bound_file.empty()) return;
  std::error_code error;
  if (!std::filesystem::is_directory(std::filesystem::path(bound_file).parent_path(), error)) {
    std::fprintf(stderr, "pagedit: the folder of %s is gone: the kept page belongs to no file\n",
                 TerminalSafe(bound_file).c_str());
    return;
  }
  const std::string extension = LowerExtension(bound_file) == ".rpg" ? ".rpg" : ".vrn";
  BindPage(state_.Documents, extension, KnowFile(bound_file));
  std::fprintf(stderr, "pagedit: the kept page belongs to %s: SAVE VRN saves it there\n",
               TerminalSafe(bound_file).c_str());
}

// The file the page kept under this name belongs to, as an absolute path: none when NAME: holds
// another name than the one the page is bound under.
std::string EditingSession::KeptFileOf(const std::string& file_name) const {
  const auto* bound = BoundUnder(state_.Documents, file_name);
  if (!bound) return "";
  std::error_code error;
  const std::filesystem::path path = std::filesystem::absolute(bound->File.HostName, error);
  return error ? "" : path.lexically_normal().string();
}

// The page opened is kept where it was: no change, no second copy. One that another program
// keeps is this program's page as much as that one's: it is kept at once as a copy of its own.
void EditingSession::AdoptKeptPage(const std::string& path) {
  if (recovery_->Adopt(path, steps_.PageRows(), steps_.Settings(), state_.Documents.FileName,
                       KeptFileOf(state_.Documents.FileName)) !=
      RecoveryFile::Adoption::HeldByAnother)
    return;
  std::fprintf(stderr,
               "pagedit: %s is kept by another pagedit; this one keeps its page as a copy\n",
               TerminalSafe(path).c_str());
  KeepPage(state_.Documents.FileName);
}

// What the turn had noted of the page when memory ran out may be half done: the page is held
// to no file then, so the end keeps it.
PassEnd EditingSession::RunTurn(PassEnd next) {
  try {
    return TakeTurn(next);
  } catch (const std::bad_alloc&) {
    saved_.Forget();
    UpdateModified();
    RuntimeError(203, "RunTurn");
  }
}

PassEnd EditingSession::TakeTurn(PassEnd next) {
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
  const bool clearing = state_.Hits.NewButtonState == HitClicked ||
                        state_.Hits.LoadButtonState == HitClicked ||
                        state_.Hits.RpgButtonState == HitClicked;
  const auto unsaved = clearing ? UnsavedPage() : std::nullopt;
  const bool changed = steps_.PassEnded();
  if (unsaved && changed) KeepClearedPage(*unsaved);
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
  // A save refused over a file another program wrote: the page is not that file any more.
  if (state_.Hits.SaveButtonState == HitClicked &&
      state_.Documents.PagesSaved == pages_saved_before_)
    CheckFileUnderneath(false);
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
      case EditorCommandKind::DropFile: TakeDrop(command->Path); break;
      case EditorCommandKind::FocusGained: CheckFileUnderneath(true); break;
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

// A page dropped over unsaved changes keeps what it draws over, as NEW does; a picture draws
// nothing yet.
void EditingSession::TakeDrop(const std::string& path) {
  steps_.CloseStep();
  const std::string extension = LowerExtension(path);
  const auto unsaved = extension == ".vrn" || extension == ".rpg" ? UnsavedPage() : std::nullopt;
  DropFile(state_, path);
  if (steps_.PassEnded() && unsaved) KeepClearedPage(*unsaved);
  steps_.CloseStep();
}

// The page as the session last looked at it, while it holds drawing that closing would lose: a
// page whose pixels are its file's, or blank paper, loses only a name or colours to what draws
// over it.
std::optional<EditingSession::ClearedPage> EditingSession::UnsavedPage() const {
  if (!recovery_ || !Modified() || saved_.HoldsPixels() || BlankPage(steps_.PageRows()))
    return std::nullopt;
  return ClearedPage{steps_.PageRows(), steps_.Settings()};
}

// What NEW, a load or a drop drew over unsaved changes stays kept as it was: the kept page
// written now is left to itself, and the pages that follow are kept under a name of their own,
// so that no later keeping puts a blank page in its place.
void EditingSession::KeepClearedPage(const ClearedPage& page) {
  std::string error;
  if (!recovery_->Write(page.Rows, page.Settings, page.Settings.FileName,
                        KeptFileOf(page.Settings.FileName), error)) {
    TellKeepFault(error);
    return;
  }
  std::fprintf(stderr, "pagedit: the unsaved page drawn over is kept in %s\n",
               TerminalSafe(recovery_->Path()).c_str());
  const std::string directory = recovery_->Directory();
  recovery_.emplace(directory);
  ChangeUnderPointer(state_, [&] { ShowTitleMessage(state_, PageKeptMessage()); });
}

// Another program may have written over, replaced or removed the file the page is held to
// since: a page that file no longer holds is modified from now on, so that closing keeps it.
// Nothing of the file is read while the system gives it the identity it had.
void EditingSession::CheckFileUnderneath(bool tell) {
  if (Modified() || !held_file_) return;
  const KnownFileState file = CheckKnownFile(*held_file_);
  if (file == KnownFileState::Same) return;
  const PageColours& colours = steps_.Settings().Colours;
  std::optional<FileIdentity> identity;
  auto reloaded = file == KnownFileState::Changed
                      ? ReloadOrForget(held_file_->HostName, colours.Background, identity)
                      : std::nullopt;
  if (reloaded) {
    SavedPage now;
    now.Take(std::move(*reloaded), colours, state_.Documents.FileName, steps_.PageRows());
    if (now.Holds(colours, state_.Documents.FileName)) {
      HoldToFile(held_file_->HostName, identity);
      return;
    }
  }
  saved_.Forget();
  const std::string shown = ShownFileName(held_file_->HostName);
  held_file_.reset();
  UpdateModified();
  if (tell)
    ChangeUnderPointer(state_, [&] {
      ShowTitleMessage(state_, ChangedUnderneathMessage(shown, file == KnownFileState::Missing));
    });
}

// The file the modified mark holds the page to, with the identity it had before what it holds
// was read: a change while it was read is seen at the next look. None for a page held to no file
// (the start-up page, a page whose file is not there yet). When the file holds the page as it
// stands, writing over it loses nothing: the bound file, when it is that one, is known so from now
// on too, and SAVE VRN writes over it without asking.
void EditingSession::HoldToFile(const std::string& host_name,
                                const std::optional<FileIdentity>& identity) {
  held_file_.reset();
  if (!identity) return;
  held_file_ = KnownFile{host_name, identity, std::nullopt};
  auto& bound = state_.Documents.Bound;
  if (bound && bound->File.HostName == host_name && bound->File.Identity != identity &&
      saved_.Holds(steps_.Settings().Colours, state_.Documents.FileName))
    bound->File = *held_file_;
}

// The file is read back as LOAD VRN would read it; a save that cannot be read back holds the
// page to nothing, a load that drew nothing leaves it held as it was.
void EditingSession::TakeSavedPage(std::string_view extension, bool written) {
  const PageColours& colours = steps_.Settings().Colours;
  const std::string host_name = PageFile(state_.Documents, extension);
  std::optional<FileIdentity> identity;
  auto reloaded = ReloadOrForget(host_name, colours.Background, identity);
  if (reloaded) {
    if (extension == ".vrn")
      colours_of_files_[std::string(NameSavedUnder(state_.Documents.FileName))] = colours;
    saved_.Take(std::move(*reloaded), colours, state_.Documents.FileName, steps_.PageRows(),
                extension == ".rpg");
    HoldToFile(host_name, identity);
  } else if (written) {
    saved_.Forget();
    held_file_.reset();
  }
  UpdateModified();
}

// A file of the new name is what the page is held to now, with the colours of its last save or
// load in this program when it had one (undo and redo bring names back), else the colours in
// force, since the file keeps none; with no file of that name, the page stays held as it was.
void EditingSession::HoldToNamedFile() {
  const PageColours& in_force = steps_.Settings().Colours;
  const std::string name(NameSavedUnder(state_.Documents.FileName));
  const std::string host_name = PageFile(state_.Documents, ".vrn");
  std::optional<FileIdentity> identity;
  auto reloaded = ReloadOrForget(host_name, in_force.Background, identity);
  if (reloaded) {
    const auto known = colours_of_files_.find(name);
    saved_.Take(std::move(*reloaded), known != colours_of_files_.end() ? known->second : in_force,
                state_.Documents.FileName, steps_.PageRows());
    HoldToFile(host_name, identity);
  }
  UpdateModified();
}

// A file that memory cannot hold a second page for is refused, and the page is held to none.
// identity: the file's as it was before the reading.
std::optional<ReloadedPage> EditingSession::ReloadOrForget(const std::string& name, int background,
                                                           std::optional<FileIdentity>& identity) {
  identity = IdentityOf(name);
  try {
    return ReloadPage(name, background);
  } catch (const std::bad_alloc&) {
    saved_.Forget();
    return std::nullopt;
  }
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
  CheckFileWhenDue();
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

// As often as pages are kept, the file the page is held to is looked at too.
void EditingSession::CheckFileWhenDue() {
  const long long now = state_.device.ClockMilliseconds();
  if (!file_checked_at_) file_checked_at_ = now;
  if (now - *file_checked_at_ < AutosaveMilliseconds) return;
  CheckFileUnderneath(true);
  file_checked_at_ = now;
}

bool EditingSession::KeepPage(const std::string& file_name) {
  std::string error;
  try {
    if (recovery_->Write(steps_.PageRows(), steps_.Settings(), file_name, KeptFileOf(file_name),
                         error))
      return true;
  } catch (const std::bad_alloc&) {
    error = std::strerror(ENOMEM);
  }
  TellKeepFault(error);
  return false;
}

void EditingSession::TellKeepFault(const std::string& error) {
  if (!fault_told_)
    std::fprintf(stderr, "pagedit: the unsaved page cannot be kept in %s: %s\n",
                 TerminalSafe(recovery_->Directory()).c_str(), TerminalSafe(error).c_str());
  fault_told_ = true;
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
  if (!started_) return false;
  CheckFileUnderneath(false);
  return KeepOrRemove(name_before_pass_.value_or(state_.Documents.FileName));
}

void EditingSession::End() {
  keeping_reserve_.reset();
  if (!started_) return;
  CheckFileUnderneath(false);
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
  state_.device.ShowTitle(kept_note_shown_ ? KeptPageTitle(state_, Modified())
                                           : WindowTitle(state_, Modified()));
}

std::vector<StateVariable> EditingSession::StateVariables() const {
  return {{"UndoSteps",
           static_cast<long long>(steps_.History().UndoCount() + (steps_.StepOpen() ? 1 : 0))},
          {"RedoSteps", static_cast<long long>(steps_.History().RedoCount())},
          {"Modified", Modified() ? 1 : 0},
          {"ShownColours", ShownColoursText(state_.screen)}};
}

namespace {

// Memory that runs out before the first turn ends the program as in a turn; nothing is edited.
bool StartSession(EditingSession& session, const StartupOptions& startup) {
  try {
    return StartUp(session.State(), startup) && session.Begin();
  } catch (const std::bad_alloc&) {
    RuntimeError(203, "StartUp");
  }
}

}  // namespace

int RunEditingSession(EditingSession& session, const StartupOptions& startup) {
  try {
    if (!StartSession(session, startup)) return 1;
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
