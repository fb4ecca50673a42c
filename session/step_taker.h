// Takes the undo steps around the passes of the main loop: before a pass it notes what input the
// pass is about to take, after it (at the next poll point, the Pointer on the page) it compares
// the page with its copy and files what changed into the step the input belongs to: a run of
// typed characters or of Backspaces, one press of the left button to its release (a stroke, a
// figure, a stamp, a margin move, a toolbar click), a run of background number keys, any other
// change on its own. A change of the name is a change of the page: SAVE VRN writes elsewhere.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "editor/editor_state.h"
#include "session/page_history.h"
#include "session/page_view.h"

namespace pagedit {

enum class PassKind { Other, Typing, Erasing, Press, Background };

class StepTaker {
 public:
  explicit StepTaker(EditorState& state);

  // The page as it is now is where the history starts.
  void Start();
  void PassBegins();
  // True when the pass changed the page (a step was begun or went on).
  bool PassEnded();
  // The step going on is filed; nothing when none is.
  void CloseStep();
  bool Undo();
  bool Redo();

  bool StepOpen() const { return open_; }
  const PageHistory& History() const { return history_; }
  // The page as of the last look: rows without Pointer and grid lines, and its settings.
  const std::vector<std::uint8_t>& PageRows() const { return shadow_; }
  const PageSettings& Settings() const { return settings_; }
  // The rows of PageRows that the last look, undo or redo changed.
  const std::vector<int>& RowsChanged() const { return changed_rows_; }

 private:
  PassKind KindOfPass() const;
  bool ContinuesOpenStep(PassKind kind) const;
  void OpenStep(PassKind kind);
  PageStep PackOpenStep();
  PageSettings ReadSettings() const;
  bool LookAtTouchedRows();
  void FollowSettings(const std::optional<PageColours>& colours);
  void Apply(int first, int count, const std::vector<std::uint8_t>& packed,
             const PageSettings& settings);
  void ApplyUnderPointer(int first, int count, const std::vector<std::uint8_t>& packed,
                         const PageSettings& settings);

  EditorState& state_;
  GridPattern grid_;
  PageHistory history_;
  std::vector<std::uint8_t> shadow_, looked_, before_;
  std::array<bool, ScreenHeight> before_saved_{};
  std::vector<int> changed_rows_;
  PageSettings settings_, settings_before_;
  bool open_ = false;
  PassKind open_kind_ = PassKind::Other;
  std::uint64_t open_press_ = 0;
  int open_first_ = 0, open_last_ = 0;
  // What the pass about to run or just run takes.
  std::uint64_t keys_taken_before_ = 0;
  bool left_held_ = false, pass_in_press_ = false;
  std::uint64_t press_number_ = 0;
};

}  // namespace pagedit
