// Pages kept when the program ends with changes not saved: a screen file with the page, and
// beside it a text file with its colours, its file name, the page's fingerprint and the file
// the page is bound to. A folder keeps the KeptPages pairs written last. Only files that
// pagedit wrote as kept pages are ever changed in the folder: a kept page is known by its
// colours file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "editor/editor_state.h"
#include "session/page_history.h"

namespace pagedit {

constexpr std::size_t KeptPages = 20;

// $XDG_STATE_HOME/pagedit, or ~/.local/state/pagedit with ~ from HOME or else from the user's
// entry in the password database; empty when none of them can be found.
std::string DefaultRecoveryDirectory();

// One program's kept page. Each keeping writes a new pair under a new name, and the pair kept
// before is removed only once both new files have their names, so that a program killed at any
// moment leaves a whole pair. The program holds a lock on its pair's colours while it lives, so
// that no other program writes over, prunes or tidies away the page it keeps.
class RecoveryFile {
 public:
  explicit RecoveryFile(std::string directory) : directory_(std::move(directory)) {}
  // The lock is given up; the pair stays.
  ~RecoveryFile();
  RecoveryFile(const RecoveryFile&) = delete;
  RecoveryFile& operator=(const RecoveryFile&) = delete;

  // rows: the page without Pointer and grid lines; bound_file: the absolute host path of the
  // file the page is bound to, empty for none (one that is no absolute path is recorded as
  // none). The note that a page was kept is left with it. False with the reason when it cannot
  // be written, or the folder cannot be read (the new pair could not be made the newest): the
  // pair kept before is then as it was. Nothing is written when the page is the one written
  // last.
  bool Write(const std::vector<std::uint8_t>& rows, const PageSettings& settings,
             const std::string& file_name, const std::string& bound_file, std::string& error);
  enum class Adoption {
    Adopted,        // the page is this program's kept page now
    OtherFolder,    // not a page of this folder: the next keeping writes one
    HeldByAnother,  // another program keeps it: this one keeps its own copy, under a new name
  };
  // A kept page of this folder, opened with that page, becomes this program's own, unless
  // another program holds it.
  Adoption Adopt(const std::string& path, const std::vector<std::uint8_t>& rows,
                 const PageSettings& settings, const std::string& file_name,
                 const std::string& bound_file);
  // The page this program kept is removed, and the note with it when it is about that page.
  void Remove();
  const std::string& Path() const { return path_; }
  const std::string& Directory() const { return directory_; }

 private:
  // The pair kept before removed and its lock given up, once a new pair has its names.
  void RemoveOwnPair();

  std::string directory_, path_;
  int lock_ = -1;  // on path_'s colours
  std::vector<std::uint8_t> written_rows_;
  std::string written_settings_, written_bound_file_;
};

// What writers that are gone left in the folder: temporary files, and colours whose page is gone.
void TidyRecoveryDirectory(const std::string& directory);
struct NewestKeptPage {
  std::optional<std::string> Path;      // the screen file of the whole pair kept last
  std::vector<std::string> PassedOver;  // pairs kept after it that are not whole, newest first
};
// The whole pair kept last in the folder: its colours read, and its page the one they were
// written with. A pair whose colours have no page yet is being written, or was cut off and is
// tidied away; it is no pair.
NewestKeptPage NewestRecoveryFile(const std::string& directory);
// Draws the kept page as LOAD VRN draws a page, with its colours and file name, and gives the
// file it is bound to (empty: none, and for pages kept by earlier versions). False with a
// reason when it is missing or damaged: nothing is drawn then.
bool LoadRecoveryFile(EditorState& state, const std::string& path, std::string& bound_file,
                      std::string& error);

// Whether the folder holds the note that a page was kept, for the next start in a window;
// taking it removes it.
bool TakeKeptNote(const std::string& directory);

}  // namespace pagedit
