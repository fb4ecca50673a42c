// The page on the window: colour numbers become 32-bit pixels through the 16 shown colours,
// only for the rows that changed, scaled by a whole factor into the window's own framebuffer,
// and only those rows are sent to the display. No GPU is needed: an idle editor, whose cursor
// mark changes a few rows per pass, costs next to nothing even on a software display.
#pragma once

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "backends/window/display_rows.h"
#include "pc/pixel_rows.h"
#include "pc/surface.h"

struct SDL_Window;
struct SDL_Surface;
struct SDL_Rect;

namespace pagedit {

// Where the page stands in a window of the given size, centred: at the largest whole scale that
// fits, or, in a window smaller than the page (a tiling window manager ignores the minimum
// size), shrunk to fit with its shape kept, down to a single pixel.
struct PagePlacement {
  int Left = 0, Top = 0, Width = ScreenWidth, Height = ScreenHeight;
  bool operator==(const PagePlacement&) const = default;
  // The screen pixel that a window pixel shows; positions around the page give its nearest edge.
  int ScreenX(int window_x) const;
  int ScreenY(int window_y) const;
};
PagePlacement PlacePage(int window_width, int window_height);

class FramePresenter {
 public:
  explicit FramePresenter(SDL_Window* window);
  FramePresenter(const FramePresenter&) = delete;
  FramePresenter& operator=(const FramePresenter&) = delete;

  // Shows what changed on the screen and forgets the changes; does nothing when nothing
  // changed and the window needs no redraw. True when something was sent to the display.
  bool Present(Surface& screen);
  // The window lost its contents (exposed, resized, full screen): show the whole page again.
  void NeedRedraw() { redraw_needed_ = true; }

 private:
  ConvertedRows TakeRowsThatDiffer(const Surface& screen, bool every_row);
  std::uint8_t* NumbersOf(int y) { return numbers_.data() + std::size_t(y) * ScreenWidth; }
  std::pair<int, int> WindowColumns() const;
  void Place(const PagePlacement& place);
  void DrawRows(SDL_Surface* target, const ConvertedRows& rows, int begin, int end);
  void SendRows(const SDL_Surface& target, const ConvertedRows& rows, int begin, int end);

  SDL_Window* window_;
  DisplayRows display_rows_;
  std::vector<std::uint8_t> numbers_;  // the page as shown, its colour numbers row after row
  std::vector<std::uint32_t> pixels_;  // the same in ARGB8888
  std::vector<std::uint32_t> scaled_row_;
  PagePlacement place_;
  std::vector<int>
      source_column_;  // for each window column of the page, the screen column it shows
  // For each screen row, the first window row of the page that shows it or a later one.
  std::array<int, ScreenHeight + 1> first_window_row_{};
  std::vector<SDL_Rect> rectangles_;         // kept, so that a frame allocates nothing
  std::array<std::uint32_t, 16> colours_{};  // the shown colours in ARGB8888
  // The screen rows and columns that differ in this frame, from the first to the last.
  int first_row_ = 0, last_row_ = ScreenHeight - 1;
  int first_column_ = 0, last_column_ = ScreenWidth - 1;
  SDL_Surface* last_target_ = nullptr;
  bool redraw_needed_ = true;
};

}  // namespace pagedit
