/*
 * Tells the page's own pixels from what the screen lays over them: the grid lines, XORed in, and
 * the pointer's sprite. Reading or comparing a row puts the pointer's saved background in the
 * sprite's place, then XORs the lines out; writing rows XORs them in again. GridPattern keeps the
 * lines drawn once for all rows until the grid settings change. Callers find out first whether the
 * pointer is drawn and pass that in for each row.
 */
#include "session/page_view.h"

#include <algorithm>
#include <cstring>

#include "editor/grid_lines.h"
#include "editor/pointer.h"

namespace pagedit {
namespace {

constexpr std::size_t PageSize = static_cast<std::size_t>(ScreenWidth) * ScreenHeight;
// getimage's buffers: width and height in 16 bits each, then the pixels.
constexpr std::size_t ImageHeaderBytes = 4;

// One number for all that the pattern depends on, 0 when no grid is shown. Both grids in drawn
// colour 5 give 1 + 2 + 4 * 5 = 23. The colour of hidden grids does not count, so changing it
// rebuilds nothing.
int GridKey(const EditorState& state) {
  const int horizontal = state.Colours.HorizontalGridState == GridShown ? 1 : 0;
  const int vertical = state.Colours.VerticalGridState == GridShown ? 2 : 0;
  if (horizontal + vertical == 0) return 0;
  return horizontal + vertical + 4 * ColourAsDrawn(state.Colours.GridColour);
}

// Low byte first: bytes 128 and 2 give 128 + 512 = 640. A buffer too short for its header counts
// as 0 wide, which PointerDrawn takes as no pointer.
int ImageWidth(const ImageBuffer& image) {
  return image.size() < ImageHeaderBytes ? 0 : image[0] | (image[1] << 8);
}
int ImageHeight(const ImageBuffer& image) {
  return image.size() < ImageHeaderBytes ? 0 : image[2] | (image[3] << 8);
}

}  // namespace

bool SamePalette(const PageColours& a, const PageColours& b) {
  return a.Palette == b.Palette && a.Hardware == b.Hardware;
}

bool SameColours(const PageColours& a, const PageColours& b) {
  return a.Background == b.Background && SamePalette(a, b);
}

PageColours ReadColours(const Surface& screen) {
  PageColours colours;
  for (int value = 0; value < 16; ++value) colours.Palette[value] = screen.PaletteEntry(value);
  for (int index = 0; index < HardwareColourCount; ++index)
    colours.Hardware[index] = screen.HardwareColourAt(index);
  colours.Background = screen.getbkcolor();
  return colours;
}

// setpalette of value 0 sets the background number to 0, so the number comes last.
void WriteColours(Surface& screen, const PageColours& colours) {
  if (SameColours(colours, ReadColours(screen))) return;
  for (int index = 0; index < HardwareColourCount; ++index) {
    const HardwareColour colour = colours.Hardware[index];
    screen.setrgbpalette(index, colour.Red, colour.Green, colour.Blue);
  }
  for (int value = 0; value < 16; ++value) screen.setpalette(value, colours.Palette[value]);
  screen.setbkcolor(colours.Background);
}

// nullptr tells the caller that there is nothing to XOR. Otherwise the row belongs to the pattern,
// and its contents hold until a call with other grid settings.
const std::uint8_t* GridPattern::Row(const EditorState& state, int y) {
  if (GridKey(state) == 0) return nullptr;
  if (GridKey(state) != key_) Rebuild(state);
  return pixels_.data() + static_cast<std::size_t>(y) * ScreenWidth;
}

// The editor's own drawing makes the lines, on a surface of their own, so that no page pixel gets
// into the pattern. Only the grid settings are carried over, the ones GridKey reads.
void GridPattern::Rebuild(const EditorState& state) {
  Surface scratch;
  EditorState drawing(scratch, state.device, state.paint_tools);
  drawing.Colours.HorizontalGridState = state.Colours.HorizontalGridState;
  drawing.Colours.VerticalGridState = state.Colours.VerticalGridState;
  drawing.Colours.GridColour = state.Colours.GridColour;
  DrawShownGrids(drawing);
  pixels_.resize(PageSize);
  for (int y = 0; y < ScreenHeight; ++y)
    std::memcpy(pixels_.data() + static_cast<std::size_t>(y) * ScreenWidth, scratch.Row(y),
                ScreenWidth);
  // Set last: if memory runs out above, the old key stays and the next Row with these settings
  // builds again.
  key_ = GridKey(state);
}

// The sprite's own pixels are XORed over the background; where it has ink the page must show
// background ^ sprite, or the sprite is not there (the page was drawn again under it).
bool PointerDrawn(const EditorState& state) {
  const ImageBuffer& background = state.Pointer.PointerBackground;
  const ImageBuffer& sprite = state.Pointer.PointerImage;
  const int width = ImageWidth(background), height = ImageHeight(background);
  if (width != ImageWidth(sprite) || height != ImageHeight(sprite) || width == 0) return false;
  bool any_ink = false;
  for (int row = 0; row < height; ++row) {
    const int y = state.Pointer.PointerY + row;
    if (y < 0 || y >= ScreenHeight) continue;
    for (int column = 0; column < width; ++column) {
      const int x = state.Pointer.PointerX + column;
      if (x < 0 || x >= ScreenWidth) continue;
      const std::size_t at = ImageHeaderBytes + static_cast<std::size_t>(row) * width + column;
      // Colours are four bits: ink 15 over background 7 must show as 8. Pixels without ink are
      // compared too, and there the screen must equal the background.
      const int ink = sprite[at] & 15;
      any_ink = any_ink || ink != 0;
      if (state.screen.Row(y)[x] != ((background[at] ^ ink) & 15)) return false;
    }
  }
  // With no ink on the screen, as when the sprite lies wholly outside it, a match proves nothing
  // and the pointer counts as not drawn.
  return any_ink;
}

// Spares the pixel comparison when no row under the pointer was touched. So false does not mean
// that the pointer is not drawn, only that it is not on touched rows.
bool PointerDrawnOnTouchedRows(const EditorState& state) {
  const int top = std::max<int>(state.Pointer.PointerY, 0);
  const int bottom = std::min<int>(
      state.Pointer.PointerY + ImageHeight(state.Pointer.PointerBackground), ScreenHeight);
  for (int y = top; y < bottom; ++y)
    if (state.screen.RowTouched(y)) return PointerDrawn(state);
  return false;
}

namespace {

// The Pointer's part of row y: the screen columns [First, Last) it covers there and its saved
// background under them; none where it is not drawn over the row.
struct PointerOnRow {
  int First = 0, Last = 0;
  const std::uint8_t* Under = nullptr;
};

// Clips to the screen's sides: a sprite 16 wide at PointerX -5 covers columns 0 to 10, and Under
// starts 5 pixels into its background row.
PointerOnRow PointerPartOfRow(const EditorState& state, bool pointer_drawn, int y) {
  const ImageBuffer& background = state.Pointer.PointerBackground;
  const int row = y - state.Pointer.PointerY;
  if (!pointer_drawn || row < 0 || row >= ImageHeight(background)) return {};
  const int width = ImageWidth(background), left = state.Pointer.PointerX;
  const int first = std::max(left, 0), last = std::min(left + width, ScreenWidth);
  if (first >= last) return {};
  return {first, last,
          background.data() + ImageHeaderBytes + static_cast<std::size_t>(row) * width +
              (first - left)};
}

}  // namespace

void ReadPageRow(const EditorState& state, GridPattern& grid, bool pointer_drawn, int y,
                 std::uint8_t* out) {
  std::memcpy(out, state.screen.Row(y), ScreenWidth);
  const PointerOnRow pointer = PointerPartOfRow(state, pointer_drawn, y);
  // Before the lines are XORed out, because the saved background was taken from the screen and has
  // them in it. Without a pointer the count is 0 and nothing is copied.
  std::copy_n(pointer.Under, pointer.Last - pointer.First, out + pointer.First);
  if (const std::uint8_t* lines = grid.Row(state, y))
    for (int x = 0; x < ScreenWidth; ++x) out[x] = static_cast<std::uint8_t>(out[x] ^ lines[x]);
}

// Compared where the pixels stand, piece by piece: most rows a pass touches are as they were.
bool PageRowIs(const EditorState& state, GridPattern& grid, bool pointer_drawn, int y,
               const std::uint8_t* row) {
  const std::uint8_t* lines = grid.Row(state, y);
  // pixels: what stands in columns from..to before the grid lines, from its first.
  auto same = [&](const std::uint8_t* pixels, int from, int to) {
    // An empty piece may come with a null pointer, so it must return before pixels is used.
    if (from == to) return true;
    if (!lines) return std::memcmp(pixels, row + from, static_cast<std::size_t>(to - from)) == 0;
    for (int x = from; x < to; ++x)
      if ((pixels[x - from] ^ lines[x]) != row[x]) return false;
    return true;
  };
  const std::uint8_t* shown = state.screen.Row(y);
  const PointerOnRow pointer = PointerPartOfRow(state, pointer_drawn, y);
  // Left of the pointer, under it and right of it. With no pointer on the row the first two are
  // empty and the third is the whole row.
  return same(shown, 0, pointer.First) && same(pointer.Under, pointer.First, pointer.Last) &&
         same(shown + pointer.Last, pointer.Last, ScreenWidth);
}

// The pointer comes off first, so that the change works on the page without the sprite. If the
// change leaves a pointer drawn, that one stays; otherwise it is drawn again only if it was there
// before.
void ChangeUnderPointer(EditorState& state, const std::function<void()>& change) {
  const bool pointer = PointerDrawn(state);
  if (pointer) ErasePointer(state);
  change();
  if (PointerDrawn(state)) return;
  if (pointer)
    DrawPointer(state);
  else
    ForgetPointerBackground(state);
}

// The rows must hold count * ScreenWidth bytes, one a pixel. The height goes low byte first: 300
// rows are stored as 44 and 1.
ImageBuffer PageRowsImage(const std::uint8_t* rows, int count) {
  const std::size_t size = static_cast<std::size_t>(count) * ScreenWidth;
  ImageBuffer image(ImageHeaderBytes + size);
  image[0] = static_cast<std::uint8_t>(ScreenWidth & 0xFF);
  image[1] = static_cast<std::uint8_t>(ScreenWidth >> 8);
  image[2] = static_cast<std::uint8_t>(count & 0xFF);
  image[3] = static_cast<std::uint8_t>(count >> 8);
  std::memcpy(image.data() + ImageHeaderBytes, rows, size);
  return image;
}

// Through putimage, so the surface marks the rows for the backend.
void WritePageRows(EditorState& state, GridPattern& grid, int first, int count,
                   const std::uint8_t* rows) {
  ImageBuffer image = PageRowsImage(rows, count);
  for (int row = 0; row < count; ++row) {
    std::uint8_t* out =
        image.data() + ImageHeaderBytes + static_cast<std::size_t>(row) * ScreenWidth;
    // The pattern goes by screen row, not by place in the image: with first at 100, row 2 takes
    // the lines of row 102.
    if (const std::uint8_t* lines = grid.Row(state, first + row))
      for (int x = 0; x < ScreenWidth; ++x) out[x] = static_cast<std::uint8_t>(out[x] ^ lines[x]);
  }
  // COPY_PUT replaces whatever stands there, a drawn pointer included; run inside
  // ChangeUnderPointer, the pointer is off by now and comes back afterwards.
  state.screen.putimage(0, first, image, COPY_PUT);
}

}  // namespace pagedit
