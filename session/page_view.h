// The page as an undo step sees it: the pixels without the Pointer's sprite and without the
// shown grid lines (both are drawn by XOR over the page), and the colours the page is shown in.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "editor/editor_state.h"
#include "editor/frame.h"

namespace pagedit {

// The page's edges, from the frame's PageInside: what changes inside them is a change of the page.
constexpr int PageTop = PageInside.Y1, PageBottom = PageInside.Y2;
constexpr int PageLeft = PageInside.X1, PageRight = PageInside.X2;

struct PageColours {
  std::array<int, 16> Palette{};
  std::array<HardwareColour, HardwareColourCount> Hardware{};
  int Background = 0;
};
bool SameColours(const PageColours& a, const PageColours& b);
// The palette and the colour registers alone: what a stamp changes, and the background colour
// keys do not.
bool SamePalette(const PageColours& a, const PageColours& b);
PageColours ReadColours(const Surface& screen);
void WriteColours(Surface& screen, const PageColours& colours);

// The XOR pattern of the shown grid lines, drawn on a scratch page of zeros by the grid's own
// drawing and kept until the grid's state or colour changes.
class GridPattern {
 public:
  // Row y of the pattern for the grid as the state shows it now; nullptr when none is shown.
  const std::uint8_t* Row(const EditorState& state, int y);

 private:
  void Rebuild(const EditorState& state);

  int key_ = -1;
  std::vector<std::uint8_t> pixels_;
};

// Runs change with the Pointer off the page, then draws it again over what change drew (unless
// change drew it itself), or forgets its saved background when it was not drawn: the sprite never
// puts back a patch of the page from before the change.
void ChangeUnderPointer(EditorState& state, const std::function<void()>& change);

// A putimage buffer of count whole rows.
ImageBuffer PageRowsImage(const std::uint8_t* rows, int count);

// True when the sprite is on the page over the saved background.
bool PointerDrawn(const EditorState& state);
// The same, but only where it matters to reading the rows the surface marks as touched: false
// when none of them is under the sprite.
bool PointerDrawnOnTouchedRows(const EditorState& state);
// Row y of the page without the Pointer and the grid lines, ScreenWidth pixels into out.
void ReadPageRow(const EditorState& state, GridPattern& grid, bool pointer_drawn, int y,
                 std::uint8_t* out);
// True when ReadPageRow would read row (ScreenWidth pixels) as row y, without copying it.
bool PageRowIs(const EditorState& state, GridPattern& grid, bool pointer_drawn, int y,
               const std::uint8_t* row);
// Rows first.. of the page replaced by these (without Pointer and grid lines), with the shown
// grid lines drawn over them again; the Pointer must be off the page.
void WritePageRows(EditorState& state, GridPattern& grid, int first, int count,
                   const std::uint8_t* rows);

}  // namespace pagedit
