// The undo and redo lists: each step holds the rows it changed, packed, as they were before it
// and after it, and what the page held beside its pixels. The oldest steps go first once there
// are more than MaxSteps or they hold more than MaxBytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "editor/editor_state.h"
#include "session/page_view.h"

namespace pagedit {

// What a step gives back besides the pixels. The F9 and F10 keys count from BackgroundColour,
// so it goes back with the background number it gave.
struct PageSettings {
  TextCursorRecord Cursor;
  std::int16_t ColumnLimit = 0;
  std::int16_t LeftMargin = 0, RightMargin = 0;
  PageColours Colours;
  std::int16_t BackgroundColour = 0;
  std::string FileName;  // code page 437 bytes, as NAME: holds it
};

struct PageStep {
  int FirstRow = 0, RowCount = 0;
  std::vector<std::uint8_t> Before, After;  // packed rows
  PageSettings SettingsBefore, SettingsAfter;
  std::size_t Bytes() const { return sizeof(PageStep) + Before.size() + After.size(); }
};

class PageHistory {
 public:
  static constexpr std::size_t MaxSteps = 200;
  static constexpr std::size_t MaxBytes = std::size_t{64} << 20;

  // A new step drops the steps that could be redone, from the moment it begins.
  void DropRedo();
  void Add(PageStep step);
  // No step to undo or redo any more.
  void Clear();
  // The step to undo or redo, moved to the other list; nullptr when there is none.
  const PageStep* Undo();
  const PageStep* Redo();
  // The last step done now leaves the page under this name.
  void RenameLast(const std::string& file_name);

  std::size_t UndoCount() const { return undo_.size(); }
  std::size_t RedoCount() const { return redo_.size(); }
  std::size_t Bytes() const { return bytes_; }

 private:
  void DropOldest();

  std::deque<PageStep> undo_, redo_;
  std::size_t bytes_ = 0;
};

}  // namespace pagedit
