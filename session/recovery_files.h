// Pages kept when the program ends with changes not saved: a screen file with the page, and
// beside it a text file with its colours, its file name and the page's fingerprint. The two are
// one pair or nothing; a folder keeps the KeptPages pairs written last. Only files that pagedit
// wrote as kept pages are ever changed in the folder: a kept page is known by its colours file.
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

// One program's recovery file, named when it is first written and written over after.
class RecoveryFile {
 public:
  explicit RecoveryFile(std::string directory) : directory_(std::move(directory)) {}
  // rows: the page without Pointer and grid lines. The note that a page was kept is left with
  // it. False with the reason when it cannot be written: an earlier pair is then as it was.
  // Nothing is written when the page is the one written last.
  bool Write(const std::vector<std::uint8_t>& rows, const PageSettings& settings,
             const std::string& file_name, std::string& error);
  // A kept page of this folder, opened with that page, becomes this program's own.
  void Adopt(const std::string& path, const std::vector<std::uint8_t>& rows,
             const PageSettings& settings, const std::string& file_name);
  // The page this program kept is removed, and the note with it when it is about that page.
  void Remove();
  const std::string& Path() const { return path_; }
  const std::string& Directory() const { return directory_; }

 private:
  std::string directory_, path_;
  std::vector<std::uint8_t> written_rows_;
  std::string written_settings_;
};

// What writers that are gone left in the folder: temporary files, and colours whose page is gone.
void TidyRecoveryDirectory(const std::string& directory);
// The page kept last in the folder, as its screen file's path.
std::optional<std::string> NewestRecoveryFile(const std::string& directory);
// Draws the kept page as LOAD VRN draws a page, with its colours and file name. False with a
// reason when it is missing or damaged: nothing is drawn then.
bool LoadRecoveryFile(EditorState& state, const std::string& path, std::string& error);

// Whether the folder holds the note that a page was kept, for the next start in a window;
// taking it removes it.
bool TakeKeptNote(const std::string& directory);

}  // namespace pagedit
