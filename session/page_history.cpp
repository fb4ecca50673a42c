/*
 * Two stacks with their tops at the back: Undo and Redo move a step from one to the other, so
 * bytes_ counts it in either and changes only when steps are added or dropped.
 */
#include "session/page_history.h"

namespace pagedit {

void PageHistory::DropRedo() {
  for (const PageStep& dropped : redo_) bytes_ -= dropped.Bytes();
  redo_.clear();
}

void PageHistory::Add(PageStep step) {
  DropRedo();
  undo_.push_back(std::move(step));
  bytes_ += undo_.back().Bytes();
  DropOldest();
}

void PageHistory::Clear() {
  undo_.clear();
  redo_.clear();
  bytes_ = 0;
}

// The step just added stays, however large: it is what the user did last.
void PageHistory::DropOldest() {
  // Add has emptied redo_ by now, so bytes_ is the undo list's alone.
  while (undo_.size() > MaxSteps || (bytes_ > MaxBytes && undo_.size() > 1)) {
    bytes_ -= undo_.front().Bytes();
    undo_.pop_front();
  }
}

const PageStep* PageHistory::Undo() {
  if (undo_.empty()) return nullptr;
  redo_.push_back(std::move(undo_.back()));
  undo_.pop_back();
  // Points into redo_, good until that step moves or goes.
  return &redo_.back();
}

const PageStep* PageHistory::Redo() {
  if (redo_.empty()) return nullptr;
  undo_.push_back(std::move(redo_.back()));
  redo_.pop_back();
  return &undo_.back();
}

void PageHistory::RenameLast(const std::string& file_name) {
  if (!undo_.empty()) undo_.back().SettingsAfter.FileName = file_name;
}

}  // namespace pagedit
