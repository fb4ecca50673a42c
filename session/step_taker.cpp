#include "session/step_taker.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <span>

#include "editor/frame.h"
#include "pc/key_codes.h"
#include "session/row_codec.h"
#include "session/saved_page.h"

namespace pagedit {
namespace {

constexpr std::size_t PageSize = static_cast<std::size_t>(ScreenWidth) * ScreenHeight;

std::uint8_t* RowOf(std::vector<std::uint8_t>& page, int y) {
  return page.data() + static_cast<std::size_t>(y) * ScreenWidth;
}

bool InsidePageDiffers(const std::uint8_t* a, const std::uint8_t* b) {
  return std::memcmp(a + PageLeft, b + PageLeft, PageRight - PageLeft + 1) != 0;
}

bool SameCursorPlace(const TextCursorRecord& a, const TextCursorRecord& b) {
  return a.X == b.X && a.Y == b.Y && a.LineStartX == b.LineStartX;
}

}  // namespace

// Every row listed as changed has its room from the start: a look never asks for memory.
StepTaker::StepTaker(EditorState& state)
    : state_(state), shadow_(PageSize), looked_(PageSize), before_(PageSize) {
  changed_rows_.reserve(ScreenHeight);
}

PageSettings StepTaker::ReadSettings() const {
  return {state_.Text.TextCursor,   state_.Text.ColumnLimit,    state_.Text.LeftMargin,
          state_.Text.RightMargin,  ReadColours(state_.screen), state_.Colours.BackgroundColour,
          state_.Documents.FileName};
}

void StepTaker::Start() {
  const bool pointer = PointerDrawn(state_);
  for (int y = 0; y < ScreenHeight; ++y) ReadPageRow(state_, grid_, pointer, y, RowOf(shadow_, y));
  state_.screen.ForgetTouches();
  settings_ = ReadSettings();
}

void StepTaker::PassBegins() {
  Device& device = state_.device;
  keys_taken_before_ = device.Keyboard().BytesTaken();
  const bool held = device.Mouse().ButtonHeld(MouseButton::Left);
  if (held && !left_held_) ++press_number_;
  // The pass that sees the release still belongs to the press: figures are drawn there.
  pass_in_press_ = held || left_held_;
  left_held_ = held;
}

PassKind StepTaker::KindOfPass() const {
  if (pass_in_press_) return PassKind::Press;
  if (state_.device.Keyboard().BytesTaken() == keys_taken_before_) return PassKind::Other;
  // Keys the key table takes as commands (the cursor keys, Tab, Home, End, the brush and colour
  // keys, Ctrl+V's paste) type nothing.
  if (state_.Key.KeyHandled) return PassKind::Other;
  if (state_.Key.KeyCode == CharacterCode::Backspace) return PassKind::Erasing;
  return PassKind::Typing;
}

bool StepTaker::ContinuesOpenStep(PassKind kind) const {
  if (!open_ || kind != open_kind_ || kind == PassKind::Other) return false;
  return kind != PassKind::Press || open_press_ == press_number_;
}

// The rows the pass wrote, read again into changed_rows_ where they differ from the copy; true
// when the inside of the page changed.
bool StepTaker::LookAtTouchedRows() {
  changed_rows_.clear();
  if (!state_.screen.AnyRowTouched()) return false;
  const bool pointer = PointerDrawnOnTouchedRows(state_);
  bool page_changed = false;
  const Surface::TouchedRowMarks& touched = state_.screen.TouchedRows();
  for (int y = Surface::NextMarkedRow(touched, 0); y < ScreenHeight;
       y = Surface::NextMarkedRow(touched, y + 1)) {
    const std::uint8_t* kept = RowOf(shadow_, y);
    if (PageRowIs(state_, grid_, pointer, y, kept)) continue;
    std::uint8_t* looked = RowOf(looked_, y);
    ReadPageRow(state_, grid_, pointer, y, looked);
    changed_rows_.push_back(y);
    page_changed =
        page_changed || (y >= PageTop && y <= PageBottom && InsidePageDiffers(looked, kept));
  }
  return page_changed;
}

// The colours are read only when something set them: the pass is otherwise as cheap as idle.
bool StepTaker::PassEnded() {
  PassKind kind = KindOfPass();
  const bool colours_touched = state_.screen.ColoursTouched();
  bool page_changed = LookAtTouchedRows();
  state_.screen.ForgetTouches();
  std::optional<PageColours> colours;
  if (colours_touched) colours = ReadColours(state_.screen);
  // NAME: reads its keys within the pass, which then passes for typing: a new name is a step
  // of its own.
  const bool renamed =
      state_.Documents.FileName != settings_.FileName &&
      NameSavedUnder(state_.Documents.FileName) != NameSavedUnder(settings_.FileName);
  if (renamed) kind = PassKind::Other;
  page_changed = page_changed || renamed || state_.Text.LeftMargin != settings_.LeftMargin ||
                 state_.Text.RightMargin != settings_.RightMargin ||
                 (colours && !SamePalette(*colours, settings_.Colours));
  // SAVE VRN writes the background number, and F9 and F10 count from BackgroundColour.
  const bool background_changed =
      (colours && colours->Background != settings_.Colours.Background) ||
      state_.Colours.BackgroundColour != settings_.BackgroundColour;
  // F9 and F10 leave KeyCode 0, which would pass for a typed character.
  if (!page_changed && background_changed && kind != PassKind::Press) kind = PassKind::Background;
  const bool changed = page_changed || background_changed;
  if (changed) {
    if (!ContinuesOpenStep(kind)) OpenStep(kind);
    for (int y : changed_rows_) {
      if (!before_saved_[y]) std::memcpy(RowOf(before_, y), RowOf(shadow_, y), ScreenWidth);
      before_saved_[y] = true;
      open_first_ = std::min(open_first_, y);
      open_last_ = std::max(open_last_, y);
    }
  } else if (!SameCursorPlace(state_.Text.TextCursor, settings_.Cursor) &&
             kind != PassKind::Typing && kind != PassKind::Erasing) {
    // The cursor placed elsewhere ends a run of typing; a space typed on blank paper, which
    // changes no pixel, goes on with it.
    CloseStep();
  }
  for (int y : changed_rows_) std::memcpy(RowOf(shadow_, y), RowOf(looked_, y), ScreenWidth);
  FollowSettings(colours);
  return changed;
}

// The copy of the settings follows the state in place: a pass copies no colours and no name it
// did not change.
void StepTaker::FollowSettings(const std::optional<PageColours>& colours) {
  settings_.Cursor = state_.Text.TextCursor;
  settings_.ColumnLimit = state_.Text.ColumnLimit;
  settings_.LeftMargin = state_.Text.LeftMargin;
  settings_.RightMargin = state_.Text.RightMargin;
  if (colours) settings_.Colours = *colours;
  settings_.BackgroundColour = state_.Colours.BackgroundColour;
  if (settings_.FileName == state_.Documents.FileName) return;
  // No step is taken for the default name a save or a load gives, so the last step ends with
  // it: redone, it gives the page back under the name it has now.
  if (!open_) history_.RenameLast(state_.Documents.FileName);
  settings_.FileName = state_.Documents.FileName;
}

void StepTaker::OpenStep(PassKind kind) {
  CloseStep();
  history_.DropRedo();
  open_ = true;
  open_kind_ = kind;
  open_press_ = press_number_;
  open_first_ = ScreenHeight;
  open_last_ = -1;
  settings_before_ = settings_;
}

// A step that memory cannot hold is dropped with every step before it: undone without it, they
// would give back pages that never were. The page goes on as it is, with no history.
void StepTaker::CloseStep() {
  if (!open_) return;
  open_ = false;
  try {
    history_.Add(PackOpenStep());
  } catch (const std::bad_alloc&) {
    history_.Clear();
  }
  if (open_last_ >= open_first_)
    std::fill(before_saved_.begin() + open_first_, before_saved_.begin() + open_last_ + 1, false);
}

PageStep StepTaker::PackOpenStep() {
  PageStep step;
  step.SettingsBefore = settings_before_;
  step.SettingsAfter = settings_;
  if (open_last_ < open_first_) return step;
  step.FirstRow = open_first_;
  step.RowCount = open_last_ - open_first_ + 1;
  for (int y = open_first_; y <= open_last_; ++y)
    if (!before_saved_[y]) std::memcpy(RowOf(before_, y), RowOf(shadow_, y), ScreenWidth);
  const std::size_t offset = static_cast<std::size_t>(open_first_) * ScreenWidth;
  const std::size_t size = static_cast<std::size_t>(step.RowCount) * ScreenWidth;
  step.Before = PackRows(std::span(before_).subspan(offset, size));
  step.After = PackRows(std::span(shadow_).subspan(offset, size));
  return step;
}

bool StepTaker::Undo() {
  CloseStep();
  const PageStep* step = history_.Undo();
  if (step) Apply(step->FirstRow, step->RowCount, step->Before, step->SettingsBefore);
  return step != nullptr;
}

bool StepTaker::Redo() {
  CloseStep();
  const PageStep* step = history_.Redo();
  if (step) Apply(step->FirstRow, step->RowCount, step->After, step->SettingsAfter);
  return step != nullptr;
}

// The rows go back under the Pointer; the frame is drawn again over rows of the frame, so the
// toolbar shows the modes as they are now and the name the step gives back.
void StepTaker::Apply(int first, int count, const std::vector<std::uint8_t>& packed,
                      const PageSettings& settings) {
  ChangeUnderPointer(state_, [&] { ApplyUnderPointer(first, count, packed, settings); });
  settings_ = ReadSettings();
}

void StepTaker::ApplyUnderPointer(int first, int count, const std::vector<std::uint8_t>& packed,
                                  const PageSettings& settings) {
  changed_rows_.clear();
  for (int y = first; y < first + count; ++y) changed_rows_.push_back(y);
  if (count > 0) {
    const std::size_t offset = static_cast<std::size_t>(first) * ScreenWidth;
    const std::span<std::uint8_t> rows =
        std::span(shadow_).subspan(offset, static_cast<std::size_t>(count) * ScreenWidth);
    UnpackRows(packed, rows);
    WritePageRows(state_, grid_, first, count, rows.data());
  }
  state_.Text.TextCursor = settings.Cursor;
  state_.Text.ColumnLimit = settings.ColumnLimit;
  state_.Text.LeftMargin = settings.LeftMargin;
  state_.Text.RightMargin = settings.RightMargin;
  WriteColours(state_.screen, settings.Colours);
  state_.Colours.BackgroundColour = settings.BackgroundColour;
  const bool renamed = state_.Documents.FileName != settings.FileName;
  state_.Documents.FileName = settings.FileName;
  if (renamed || (count > 0 && (first < PageTop || first + count - 1 > PageBottom)))
    DrawFrame(state_);
}

}  // namespace pagedit
