// The editor with what lives around its page: undo and redo, the modified mark, the kept page
// when the program ends with changes not saved, and the window's title. RunEditingSession
// starts the editor and runs its main loop pass by pass, looking at the page between passes;
// the page and every pass are the editor's own, untouched while none of this is used.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/editor_state.h"
#include "loop/main_loop.h"
#include "loop/startup.h"
#include "pc/state_report.h"
#include "session/recovery_files.h"
#include "session/saved_page.h"
#include "session/step_taker.h"
#include "session/window_title.h"

namespace pagedit {

struct SessionOptions {
  std::string RecoveryDirectory;       // empty: no page is kept
  bool TellsWhenNotKept = false;       // with no folder, an unsaved page at the end costs a line
  std::optional<std::string> Recover;  // empty string: the newest kept page of RecoverFrom
  std::string RecoverFrom;
  bool ShowKeptNote = false;  // a window's first start after a page was kept says so
  std::string OpenPage;       // a page in the current folder to open at the start
};

class EditingSession {
 public:
  static constexpr long long AutosaveMilliseconds = 30'000;
  // Held from the start and given back at the end, so that keeping the page finds room when
  // memory has run out: the kept page drawn, its two files written, the folder listed.
  static constexpr std::size_t KeepingReserveBytes = std::size_t{4} << 20;

  EditingSession(EditorState& state, SessionOptions options);

  // After the start-up: opens a kept page when asked; false when it cannot be opened.
  bool Begin();
  // One turn of the main loop from its poll point; EndProgram after Esc. Memory that runs out
  // in it ends the program with run-time error 203, the page kept.
  PassEnd RunTurn(PassEnd next);
  // The program ends: an unsaved page is kept; with nothing unsaved, what it kept is removed.
  void End();
  // The kept folder as End would leave it, while the program goes on (a browser tab can be
  // closed without warning once it is hidden); between passes or in a wait of one. True when
  // the page is kept now.
  bool KeepAsAtEnd();

  // True when closing now would lose something: the page, its colours or its name are not what
  // reloading its file would give.
  bool Modified() const { return modified_; }
  StepTaker& Steps() { return steps_; }
  EditorState& State() { return state_; }
  // UndoSteps, RedoSteps and Modified, for the script's state listing.
  std::vector<StateVariable> StateVariables() const;

 private:
  struct ClearedPage {
    std::vector<std::uint8_t> Rows;
    PageSettings Settings;
  };
  PassEnd TakeTurn(PassEnd next);
  void TakeEditorCommands();
  void TakeDrop(const std::string& path);
  void BindRecoveredPage(const std::string& bound_file);
  std::string KeptFileOf(const std::string& file_name) const;
  std::optional<ClearedPage> UnsavedPage() const;
  void KeepClearedPage(const ClearedPage& page);
  void CheckFileUnderneath(bool tell);
  void CheckFileWhenDue();
  void HoldToFile(const std::string& host_name, const std::optional<FileIdentity>& identity);
  void TellKeepFault(const std::string& error);
  void NoteBeforePass();
  void NoteAfterPass();
  void TakeSavedPage(std::string_view extension, bool written);
  void HoldToNamedFile();
  std::optional<ReloadedPage> ReloadOrForget(const std::string& name, int background,
                                             std::optional<FileIdentity>& identity);
  void FollowPage();
  void UpdateModified();
  void KeepPageWhenDue();
  bool KeepPage(const std::string& file_name);
  bool KeepOrRemove(const std::string& file_name);
  bool OpenKeptPage(std::string& path);
  void AdoptKeptPage(const std::string& path);
  void ShowTitle();

  EditorState& state_;
  SessionOptions options_;
  StepTaker steps_;
  std::optional<RecoveryFile> recovery_;
  bool started_ = false;
  SavedPage saved_;
  std::optional<KnownFile> held_file_;  // the file saved_ was read from, as it was then
  std::optional<long long> file_checked_at_;
  std::map<std::string, PageColours> colours_of_files_;  // at each .vrn's last save or load
  bool modified_ = false;
  std::optional<TitleContent> title_shown_;
  std::optional<long long> modified_since_;
  bool fault_told_ = false;
  bool kept_note_shown_ = false;
  std::uint64_t keys_at_start_ = 0;
  std::uint64_t pages_saved_before_ = 0;
  std::optional<std::string> name_before_pass_;  // while a pass runs
  std::unique_ptr<std::byte[]> keeping_reserve_;
};

// The 16 colours as the screen shows them, RRGGBB each: what a stamp changes and undo gives back.
std::string ShownColoursText(const Surface& screen);

// The start-up and the main loop as RunEditor runs them, with the session around the passes.
int RunEditingSession(EditingSession& session, const StartupOptions& startup);

}  // namespace pagedit
