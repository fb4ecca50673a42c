// Pages kept when the program ends with changes not saved: a screen file with the page, and
// beside it a text file with its colours and its file name. Both are written atomically; a
// folder keeps the newest KeptPages of them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "editor/editor_state.h"
#include "session/page_history.h"

namespace pagedit {

constexpr std::size_t KeptPages = 20;

// $XDG_STATE_HOME/pagedit, or ~/.local/state/pagedit; empty when neither can be found.
std::string DefaultRecoveryDirectory();

// One program's recovery file, named when it is first written and written over after.
class RecoveryFile {
 public:
  explicit RecoveryFile(std::string directory) : directory_(std::move(directory)) {}
  // rows: the page without Pointer and grid lines. False with a reason when it cannot be written.
  bool Write(const std::vector<std::uint8_t>& rows, const PageSettings& settings, const std::string& file_name,
             std::string& error);
  const std::string& Path() const { return path_; }
  const std::string& Directory() const { return directory_; }

 private:
  std::string directory_, path_;
};

// The newest page kept in the folder, as its screen file's path.
std::optional<std::string> NewestRecoveryFile(const std::string& directory);
// Draws the kept page as LOAD VRN draws a page, with its colours and file name. False with a
// reason when it is missing or damaged: nothing is drawn then.
bool LoadRecoveryFile(EditorState& state, const std::string& path, std::string& error);

// The note that a page was kept, for the next start in a window; taking it removes it.
void LeaveKeptNote(const std::string& directory);
bool TakeKeptNote(const std::string& directory);

}  // namespace pagedit
