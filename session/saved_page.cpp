/*
 * Draws a file onto a fresh Surface and keeps the result as the state the page must match to count
 * as saved. ReloadPage gives the rows that Take stores, and Take compares the current rows at
 * once, so the count of differing rows starts right. After that, changed rows come in through
 * NoteRow, and Holds answers from the count, the name and the colours without reading a pixel.
 * Before Take and after Forget, Holds and Names answer false.
 */
#include "session/saved_page.h"

#include <algorithm>
#include <cstring>

#include "documents/document_commands.h"
#include "formats/byte_source.h"
#include "formats/screen_file.h"

namespace pagedit {
namespace {

constexpr std::size_t PageSize = static_cast<std::size_t>(ScreenWidth) * ScreenHeight;

// A save stores no run of the background number, so reloading gives 0 where the page held it:
// the two pages are the same file.
bool SameAsSaved(const std::uint8_t* page, const std::uint8_t* saved, int background) {
  if (background == 0)
    return std::memcmp(page + PageLeft, saved + PageLeft, PageRight - PageLeft + 1) == 0;
  // With background 3, a page pixel 3 and a reloaded 0 both become 0 and match; a page pixel 3
  // against a reloaded 5 compares 0 with 5 and differs.
  for (int x = PageLeft; x <= PageRight; ++x) {
    const int shown = page[x] == background ? 0 : page[x];
    const int reloaded = saved[x] == background ? 0 : saved[x];
    if (shown != reloaded) return false;
  }
  return true;
}

}  // namespace

std::string_view NameSavedUnder(const std::string& file_name) {
  return file_name.empty() ? DefaultPageName : std::string_view(file_name);
}

std::optional<ReloadedPage> ReloadPage(const std::string& host_name, int background_in_force) {
  Surface page;
  page.setbkcolor(background_in_force);
  FileSource source(host_name);
  if (!source.Opened() || !LoadScreen(page, source)) return std::nullopt;
  return ReloadedPage{std::vector<std::uint8_t>(page.Row(0), page.Row(0) + PageSize),
                      page.getbkcolor()};
}

void SavedPage::Take(ReloadedPage saved, const PageColours& colours, const std::string& file_name,
                     const std::vector<std::uint8_t>& page_rows, bool rpg) {
  // Set before the loop below, since NoteRow ignores rows while nothing is known.
  known_ = true;
  rpg_ = rpg;
  rows_ = std::move(saved.Rows);
  colours_ = colours;
  colours_.Background = saved.Background;
  file_name_ = file_name;
  differs_.fill(false);
  differing_rows_ = 0;
  for (int y = PageTop; y <= PageBottom; ++y)
    NoteRow(y, page_rows.data() + static_cast<std::size_t>(y) * ScreenWidth);
}

void SavedPage::Forget() {
  known_ = false;
  rows_.clear();
}

void SavedPage::NoteRow(int y, const std::uint8_t* row) {
  if (!known_ || y < PageTop || y > PageBottom) return;
  const bool differs = RowDiffers(y, row);
  // Moves by the change in this row's mark (+1, -1 or 0), so a row noted twice is counted once.
  differing_rows_ += static_cast<int>(differs) - static_cast<int>(differs_[y]);
  differs_[y] = differs;
}

bool SavedPage::RowDiffers(int y, const std::uint8_t* row) const {
  return !SameAsSaved(row, rows_.data() + static_cast<std::size_t>(y) * ScreenWidth,
                      colours_.Background);
}

bool SavedPage::Holds(const PageColours& colours, const std::string& file_name) const {
  return Names(file_name) && differing_rows_ == 0 && SameColours(colours, colours_);
}

bool SavedPage::Names(const std::string& file_name) const {
  if (rpg_) return known_ && file_name == file_name_;
  return known_ && NameSavedUnder(file_name) == NameSavedUnder(file_name_);
}

}  // namespace pagedit
