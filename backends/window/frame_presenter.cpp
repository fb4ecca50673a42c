// Converting and presenting the page into the window's framebuffer, black around the page.
#include "backends/window/frame_presenter.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

namespace pagedit {
namespace {

// ARGB8888 and XRGB8888 share their byte layout; anything else is converted on the way.
void StoreRow(SDL_Surface* target, const std::uint32_t* argb, int x, int y, int width) {
  std::uint8_t* place = static_cast<std::uint8_t*>(target->pixels) + y * target->pitch;
  const std::uint32_t format = target->format->format;
  if (format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888) {
    std::memcpy(place + x * 4, argb, static_cast<std::size_t>(width) * 4);
    return;
  }
  SDL_ConvertPixels(width, 1, SDL_PIXELFORMAT_ARGB8888, argb, width * 4, format,
                    place + x * target->format->BytesPerPixel, target->pitch);
}

// The screen pixel under the centre of a window pixel: at a whole scale each screen pixel
// repeats alike, and a shrunk page still shows its edges.
int SourceOf(int offset, int shown, int size) {
  return std::clamp(static_cast<int>((2LL * offset + 1) * size / (2LL * shown)), 0, size - 1);
}

// Where two rows of colour numbers that differ differ first and last: a mark changes a few
// columns of its rows, so the equal rest is passed over a block of columns at a time.
constexpr int ColumnBlock = 32;
static_assert(ScreenWidth % ColumnBlock == 0);

int FirstDifference(const std::uint8_t* shown, const std::uint8_t* drawn) {
  int x = 0;
  while (std::memcmp(shown + x, drawn + x, ColumnBlock) == 0) x += ColumnBlock;
  while (shown[x] == drawn[x]) ++x;
  return x;
}

int LastDifference(const std::uint8_t* shown, const std::uint8_t* drawn) {
  int x = ScreenWidth - ColumnBlock;
  while (std::memcmp(shown + x, drawn + x, ColumnBlock) == 0) x -= ColumnBlock;
  x += ColumnBlock - 1;
  while (shown[x] == drawn[x]) --x;
  return x;
}

}  // namespace

PagePlacement PlacePage(int window_width, int window_height) {
  window_width = std::max(window_width, 1);
  window_height = std::max(window_height, 1);
  const int scale = std::min(window_width / ScreenWidth, window_height / ScreenHeight);
  PagePlacement place;
  if (scale >= 1) {
    place.Width = ScreenWidth * scale;
    place.Height = ScreenHeight * scale;
  } else {
    place.Width = std::max(1, std::min(window_width, window_height * ScreenWidth / ScreenHeight));
    place.Height = std::max(1, std::min(window_height, window_width * ScreenHeight / ScreenWidth));
  }
  place.Left = (window_width - place.Width) / 2;
  place.Top = (window_height - place.Height) / 2;
  return place;
}

int PagePlacement::ScreenX(int window_x) const {
  return SourceOf(window_x - Left, Width, ScreenWidth);
}
int PagePlacement::ScreenY(int window_y) const {
  return SourceOf(window_y - Top, Height, ScreenHeight);
}

FramePresenter::FramePresenter(SDL_Window* window)
    : window_(window),
      display_rows_(window),
      numbers_(std::size_t{ScreenWidth} * ScreenHeight),
      pixels_(numbers_.size()) {}

bool FramePresenter::Present(Surface& screen) {
  SDL_Surface* target = SDL_GetWindowSurface(window_);
  // A new framebuffer (the window was resized or went full screen) starts black.
  const bool whole_window = redraw_needed_ || target != last_target_;
  const ConvertedRows rows = TakeRowsThatDiffer(screen, whole_window);
  screen.ForgetChanges();
  if (!target || target->w < 1 || target->h < 1 || rows.none()) return false;
  if (whole_window) SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 0, 0));
  Place(PlacePage(target->w, target->h));
  const auto [begin, end] = WindowColumns();
  if (begin >= end && !whole_window) return false;  // a shrunk page shows none of them
  if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) return false;
  DrawRows(target, rows, begin, end);
  if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
  if (whole_window)
    SDL_UpdateWindowSurface(window_);
  else
    SendRows(*target, rows, begin, end);
  last_target_ = target;
  redraw_needed_ = false;
  return true;
}

// The rows changed since the last frame that differ from what is shown, brought into the shown
// page: a row drawn and taken back since (the blinking marks) looks as it was shown and is not
// sent again. Of the others only the columns from the first to the last that differ in any of
// them are; new colours or a new framebuffer take every row whole. The colour numbers are
// compared, a quarter of the pixels' bytes: an idle frame finds its few rows in memory that
// has mostly gone cold since the last.
ConvertedRows FramePresenter::TakeRowsThatDiffer(const Surface& screen, bool every_row) {
  if (every_row || screen.ColoursChanged()) {
    for (int y = 0; y < ScreenHeight; ++y) std::memcpy(NumbersOf(y), screen.Row(y), ScreenWidth);
    colours_ = screen.ShownPixels(ArgbPixels.RedShift, ArgbPixels.GreenShift, ArgbPixels.BlueShift);
    first_row_ = first_column_ = 0;
    last_row_ = ScreenHeight - 1;
    last_column_ = ScreenWidth - 1;
    return ConvertChangedRows(screen, pixels_, true);
  }
  ConvertedRows rows;
  first_row_ = ScreenHeight;
  first_column_ = ScreenWidth;
  last_row_ = last_column_ = -1;
  const Surface::RowMarks& changed = screen.ChangedRows();
  for (int y = Surface::NextMarkedRow(changed, 0); y < ScreenHeight;
       y = Surface::NextMarkedRow(changed, y + 1)) {
    const std::uint8_t* drawn = screen.Row(y);
    std::uint8_t* shown = NumbersOf(y);
    if (std::memcmp(shown, drawn, ScreenWidth) == 0) continue;
    const int first = FirstDifference(shown, drawn), last = LastDifference(shown, drawn);
    std::copy(drawn + first, drawn + last + 1, shown + first);
    ConvertColumns(drawn, colours_, first, last, pixels_.data() + std::size_t(y) * ScreenWidth);
    rows.set(y);
    first_row_ = std::min(first_row_, y);
    last_row_ = y;
    first_column_ = std::min(first_column_, first);
    last_column_ = std::max(last_column_, last);
  }
  return rows;
}

// The window columns that show the screen columns that differ: the source columns only grow.
std::pair<int, int> FramePresenter::WindowColumns() const {
  const auto begin = std::lower_bound(source_column_.begin(), source_column_.end(), first_column_);
  const auto end = std::upper_bound(begin, source_column_.end(), last_column_);
  return {static_cast<int>(begin - source_column_.begin()),
          static_cast<int>(end - source_column_.begin())};
}

// The page's place follows the framebuffer, so every row drawn and sent lies inside it.
void FramePresenter::Place(const PagePlacement& place) {
  if (place == place_ && !source_column_.empty()) return;
  place_ = place;
  source_column_.resize(static_cast<std::size_t>(place.Width));
  for (int column = 0; column < place.Width; ++column)
    source_column_[column] = place.ScreenX(place.Left + column);
  // Window rows show screen rows in order: each screen row is a run of them, perhaps empty.
  first_window_row_.fill(place.Height);
  for (int row = place.Height - 1; row >= 0; --row)
    first_window_row_[place.ScreenY(place.Top + row)] = row;
  for (int y = ScreenHeight - 1; y >= 0; --y)
    first_window_row_[y] = std::min(first_window_row_[y], first_window_row_[y + 1]);
  scaled_row_.resize(static_cast<std::size_t>(place.Width));
}

void FramePresenter::DrawRows(SDL_Surface* target, const ConvertedRows& rows, int begin, int end) {
  for (int y = first_row_; y <= last_row_; ++y) {
    const int first = first_window_row_[y], last = first_window_row_[y + 1];
    if (!rows.test(y) || first == last) continue;
    const std::uint32_t* source = pixels_.data() + std::size_t(y) * ScreenWidth;
    for (int column = begin; column < end; ++column)
      scaled_row_[column] = source[source_column_[column]];
    for (int row = first; row < last; ++row)
      StoreRow(target, scaled_row_.data() + begin, place_.Left + begin, place_.Top + row,
               end - begin);
  }
}

// One rectangle for each run of window rows that show changed rows: a run of changed screen
// rows, joined to the one before where the screen rows between them have no window row (shrunk).
void FramePresenter::SendRows(const SDL_Surface& target, const ConvertedRows& rows, int begin,
                              int end) {
  rectangles_.clear();
  for (int y = first_row_; y <= last_row_;) {
    if (!rows.test(y)) {
      ++y;
      continue;
    }
    const int first = first_window_row_[y];
    while (y <= last_row_ && rows.test(y)) ++y;
    const int last = first_window_row_[y];
    if (first == last) continue;
    if (!rectangles_.empty() && rectangles_.back().y + rectangles_.back().h == place_.Top + first)
      rectangles_.back().h += last - first;
    else
      rectangles_.push_back({place_.Left + begin, place_.Top + first, end - begin, last - first});
  }
  const int count = static_cast<int>(rectangles_.size());
  if (!display_rows_.Send(target, rectangles_.data(), count))
    SDL_UpdateWindowSurfaceRects(window_, rectangles_.data(), count);
}

}  // namespace pagedit
