// The page as its file gives it back: what reloading the file it was last saved in or loaded
// from draws on a NEW page inside the border, with the colours in force when it was saved or
// loaded, under the name it has. The page is unmodified only while it is this page, so closing
// then loses nothing. A count of the rows that differ is kept as rows change, so the test costs
// nothing while nothing is drawn.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "session/page_view.h"

namespace pagedit {

// The name SAVE VRN writes under: the default one while none is given.
std::string_view NameSavedUnder(const std::string& file_name);

// A screen file drawn onto a cleared page, as LOAD VRN draws it after NEW: the whole screen,
// ScreenWidth pixels a row, and the background number then in force.
struct ReloadedPage {
  std::vector<std::uint8_t> Rows;
  int Background = 0;
};
// host_name: the page's file (PageFile). Nothing when the file cannot be opened or is refused; a
// background number the file gives out of range leaves the one in force.
std::optional<ReloadedPage> ReloadPage(const std::string& host_name, int background_in_force);

class SavedPage {
 public:
  // The page is saved as the reloaded page with these colours (and its own background number)
  // under this name; page_rows is the page as it is now. A .vrn is the file of no name too, as
  // SAVE VRN and LOAD VRN take the default one; an .rpg (rpg true) only of its own name, since
  // L RPG takes another default and SAVE VRN writes no .rpg.
  void Take(ReloadedPage saved, const PageColours& colours, const std::string& file_name,
            const std::vector<std::uint8_t>& page_rows, bool rpg = false);
  // Saved nowhere: every page is modified.
  void Forget();
  // Row y of the page is now row (ScreenWidth pixels).
  void NoteRow(int y, const std::uint8_t* row);
  // True when the page, with these colours and this name, is the saved one.
  bool Holds(const PageColours& colours, const std::string& file_name) const;
  // True when the page is held to the file of this name.
  bool Names(const std::string& file_name) const;
  // True when the pixels of the page are the saved page's, whatever its colours and name.
  bool HoldsPixels() const { return known_ && differing_rows_ == 0; }

 private:
  bool RowDiffers(int y, const std::uint8_t* row) const;

  bool known_ = false;
  std::vector<std::uint8_t> rows_;
  PageColours colours_;
  std::string file_name_;
  bool rpg_ = false;
  std::array<bool, ScreenHeight> differs_{};
  int differing_rows_ = 0;
};

}  // namespace pagedit
