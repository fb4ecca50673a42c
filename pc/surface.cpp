// The graphics surface. Decisions the editor relies on:
// - colour numbers use their low four bits (16 draws as 0, -1 as 15);
// - reads outside the screen give the background number, writes there are dropped;
// - an XOR figure changes each of its pixels once per line, circle or ellipse call, so drawing
//   it twice restores the page; rectangle is four lines, so its corners change twice;
// - THICK_WIDTH is three pixels across the minor axis of a line or of the outline at that point;
// - circles and ellipses ignore the dash pattern, as the library did;
// - fills (bar, the inside of fillellipse) and the fillellipse outline replace pixels whatever
//   the write mode, so a repeated brush dab changes nothing.
#include "pc/surface.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numbers>

#include "pc/font.h"

namespace pagedit {
namespace {

// Entry 6 is hardware colour 20, not 6, which makes it brown: red 42, green 21, blue 0. The upper
// eight sit at 56..63, where bits 5..3 are set and add 21 to each component.
constexpr std::array<int, 16> StandardPalette = {0,  1,  2,  3,  4,  5,  20, 7,
                                                 56, 57, 58, 59, 60, 61, 62, 63};

// The 64 colours of the adapter's default colour registers: bits 2..0 give two thirds of
// red, green, blue; bits 5..3 the remaining third.
HardwareColour DefaultHardwareColour(int index) {
  auto component = [index](int primary_bit, int secondary_bit) {
    // Both bits together give 42 + 21 = 63, the six-bit maximum.
    return static_cast<std::uint8_t>(((index >> primary_bit) & 1) * 42 +
                                     ((index >> secondary_bit) & 1) * 21);
  };
  return {component(2, 5), component(1, 4), component(0, 3)};
}

// A pattern is sixteen steps, read from bit 15 down by AddLinePoints. Style 0 and unknown styles
// come out solid, and user_pattern counts for style 4 alone.
unsigned PatternOfStyle(int style, unsigned user_pattern) {
  switch (style) {
    case 1: return 0xCCCC;  // dotted
    case 2: return 0xFC78;  // centre
    case DASHED_LINE: return 0xF8F8;
    case 4: return user_pattern & 0xFFFF;
    default: return 0xFFFF;
  }
}

}  // namespace

// The page must have its full size before initgraph, which clears it and marks its rows.
Surface::Surface() : pixels_(ScreenWidth * ScreenHeight, 0) { initgraph(); }

void Surface::initgraph() {
  std::fill(pixels_.begin(), pixels_.end(), std::uint8_t{0});
  drawing_colour_ = WHITE;
  fill_pattern_ = SOLID_FILL;
  fill_colour_ = WHITE;
  line_pattern_ = 0xFFFF;
  line_thickness_ = NORM_WIDTH;
  write_mode_ = COPY_PUT;
  background_number_ = 0;
  position_x_ = position_y_ = 0;
  palette_ = StandardPalette;
  // Registers 64..255 start black until setrgbpalette fills them.
  for (int index = 0; index < HardwareColourCount; ++index)
    hardware_[index] = index < 64 ? DefaultHardwareColour(index) : HardwareColour{};
  MarkRows(0, ScreenHeight - 1);
  MarkColours();
}

// ---- pixels ----

void Surface::MarkRows(int first, int last) {
  // Callers may pass a range partly or wholly off the screen. A range whose last row is before its
  // first marks nothing, which putimage relies on when it draws no rows.
  first = std::max(first, 0);
  last = std::min(last, ScreenHeight - 1);
  for (int y = first; y <= last; ++y) MarkRow(y);
}

// The clipping write behind putpixel, Plot and DrawGlyph. It masks the colour, which helps keep
// page bytes within 0..15, and marks the row even when the pixel already had that colour.
void Surface::Store(int x, int y, int colour) {
  if (!OnScreen(x, y)) return;
  pixels_[y * ScreenWidth + x] = static_cast<std::uint8_t>(ColourAsDrawn(colour));
  MarkRow(y);
}

void Surface::putpixel(int x, int y, int colour) { Store(x, y, colour); }

int Surface::getpixel(int x, int y) const {
  if (!OnScreen(x, y)) return background_number_;
  return pixels_[y * ScreenWidth + x];
}

void Surface::CopyRowSpan(int x1, int x2, int y, int to_x) {
  if (x1 > x2 || y < 0 || y >= ScreenHeight) return;
  // Worked in long long so that far-off coordinates can't overflow. For x1 = -2, x2 = 5, to_x = 0
  // the shift is 2 and the destinations are 0..7. The readable sources are 0..5, which land on
  // 2..7, and columns 0 and 1 get the background number.
  const long long shift = static_cast<long long>(to_x) - x1;
  const long long first = std::max<long long>(to_x, 0);
  const long long last = std::min<long long>(x2 + shift, ScreenWidth - 1);
  if (first > last) return;
  // Destinations first..last; their sources are first - shift .. last - shift.
  const long long first_read = std::max<long long>(first - shift, 0);
  const long long last_read = std::min<long long>(last - shift, ScreenWidth - 1);
  std::uint8_t* row = pixels_.data() + y * ScreenWidth;
  auto fill = [&](long long from, long long to) {
    if (from <= to)
      std::memset(row + from, background_number_, static_cast<std::size_t>(to - from + 1));
  };
  // No source is on the screen, so the whole visible destination becomes background.
  if (first_read > last_read) {
    fill(first, last);
  } else {
    // The moved part first: the background fills may cover sources it still has to read.
    std::memmove(row + first_read + shift, row + first_read,
                 static_cast<std::size_t>(last_read - first_read + 1));
    fill(first, first_read + shift - 1);
    fill(last_read + shift + 1, last);
  }
  MarkRow(y);
}

void Surface::Plot(int x, int y) {
  // XOR_PUT depends on the pixel's present value, so plotting a pixel twice undoes it. PlotFigure
  // therefore filters out repeats before calling here.
  if (write_mode_ == XOR_PUT)
    Store(x, y, getpixel(x, y) ^ drawing_colour_);
  else
    Store(x, y, drawing_colour_);
}

// ---- settings ----

void Surface::setfillstyle(int pattern, int colour) {
  // The pattern is kept as given, but bar and fillellipse tell just EMPTY_FILL from the rest:
  // other patterns fill solid.
  fill_pattern_ = pattern;
  fill_colour_ = ColourAsDrawn(colour);
}

void Surface::setlinestyle(int style, unsigned pattern, int thickness) {
  line_pattern_ = PatternOfStyle(style, pattern);
  line_thickness_ = thickness == THICK_WIDTH ? THICK_WIDTH : NORM_WIDTH;
}

void Surface::setwritemode(int mode) { write_mode_ = mode == XOR_PUT ? XOR_PUT : COPY_PUT; }

void Surface::setbkcolor(int colour) {
  // A number out of range is ignored, not masked as drawing colours are. The background number
  // also serves as the value of pixels off the screen and picks the palette entry that colour 0
  // shows.
  if (colour < 0 || colour > 15) return;
  background_number_ = colour;
  MarkColours();
}

void Surface::setpalette(int value, int hardware_colour) {
  if (value < 0 || value > 15) return;
  // The mask works because HardwareColourCount is a power of two: 256 wraps to 0 and -1 to 255.
  palette_[value] = hardware_colour & (HardwareColourCount - 1);
  // Colour 0 is shown through the entry of the background number, so without this reset a new
  // entry 0 would stay hidden behind an earlier setbkcolor.
  if (value == 0) background_number_ = 0;
  MarkColours();
}

void Surface::setrgbpalette(int hardware_colour, int red, int green, int blue) {
  hardware_[hardware_colour & (HardwareColourCount - 1)] = {static_cast<std::uint8_t>(red & 63),
                                                            static_cast<std::uint8_t>(green & 63),
                                                            static_cast<std::uint8_t>(blue & 63)};
  MarkColours();
}

DisplayColour Surface::ShownColour(int colour_number) const {
  const int value = ColourAsDrawn(colour_number);
  // Value 0 shows whatever the background number shows.
  const int entry = value == 0 ? palette_[background_number_] : palette_[value];
  const HardwareColour hardware = hardware_[entry];
  // Scales 0..63 to 0..255, with 31 added to round to the nearest: 21 gives 85, 42 gives 170, 63
  // gives 255, and 32 gives 130 where plain division would give 129.
  auto widen = [](std::uint8_t six_bit) {
    return static_cast<std::uint8_t>((six_bit * 255 + 31) / 63);
  };
  return {widen(hardware.Red), widen(hardware.Green), widen(hardware.Blue)};
}

std::array<DisplayColour, 16> Surface::ShownColours() const {
  std::array<DisplayColour, 16> colours;
  for (int value = 0; value < 16; ++value) colours[value] = ShownColour(value);
  return colours;
}

std::array<std::uint32_t, 16> Surface::ShownPixels(int red_shift, int green_shift,
                                                   int blue_shift) const {
  std::array<std::uint32_t, 16> pixels;
  for (int value = 0; value < 16; ++value) {
    const DisplayColour colour = ShownColour(value);
    // The top byte is taken by alpha, so shifts must not go above 16. With shifts 16, 8 and 0 the
    // standard red, 170 after widening, becomes 0xFFAA0000.
    pixels[value] = 0xFF000000u | std::uint32_t{colour.Red} << red_shift |
                    std::uint32_t{colour.Green} << green_shift |
                    std::uint32_t{colour.Blue} << blue_shift;
  }
  return pixels;
}

// Clears the backend's marks alone. The touched marks have their own ForgetTouches, so neither
// reader can lose changes to the other.
void Surface::ForgetChanges() {
  changed_rows_.fill(0);
  colours_changed_ = false;
}

int Surface::NextMarkedRow(const RowMarks& marks, int y) {
  if (y >= ScreenHeight) return ScreenHeight;
  // The search is for the byte 1 exactly, so marks must hold 0 or 1: another non-zero value would
  // be passed over. y must not be negative.
  const void* marked = std::memchr(marks.data() + y, 1, static_cast<std::size_t>(ScreenHeight - y));
  return marked ? static_cast<int>(static_cast<const std::uint8_t*>(marked) - marks.data())
                : ScreenHeight;
}

bool Surface::AnyRowTouched() const {
  return std::memchr(touched_rows_.data(), 1, touched_rows_.size()) != nullptr;
}

void Surface::ForgetTouches() {
  if (AnyRowTouched()) touched_rows_.fill(0);
  colours_touched_ = false;
}

// ---- figures ----

void Surface::PlotFigure(std::vector<FigurePoint>& points) {
  // Outlines can list a pixel more than once, where thick points overlap or an ellipse's mirrored
  // points meet. In XOR_PUT a second visit would restore the old colour, so a pixel already
  // stamped with this figure's number is skipped.
  if (write_mode_ == XOR_PUT) {
    if (plotted_in_figure_.empty()) plotted_in_figure_.assign(ScreenWidth * ScreenHeight, 0);
    // The number has eight bits and wraps after 255 figures. Stamps left from the earlier round
    // would then look current, so they are wiped and counting restarts at 1. Zero stays reserved
    // for pixels without a stamp.
    if (++figure_number_ == 0) {
      std::fill(plotted_in_figure_.begin(), plotted_in_figure_.end(), std::uint8_t{0});
      figure_number_ = 1;
    }
    for (const FigurePoint& point : points) {
      if (!OnScreen(point.X, point.Y)) continue;
      std::uint8_t& mark = plotted_in_figure_[point.Y * ScreenWidth + point.X];
      if (mark == figure_number_) continue;
      mark = figure_number_;
      Plot(point.X, point.Y);
    }
  } else {
    for (const FigurePoint& point : points) Plot(point.X, point.Y);
  }
  // The point builders append, so the shared scratch list must be empty before the next figure.
  // Clearing it keeps its memory for reuse.
  points.clear();
}

// A thick outline is three pixels across: above and below where it runs flat, beside it where
// it runs steep.
void Surface::AddOutlinePoint(int x, int y, bool flat, std::vector<FigurePoint>& points) const {
  points.push_back(FigurePoint{x, y});
  if (line_thickness_ != THICK_WIDTH) return;
  if (flat) {
    points.push_back(FigurePoint{x, y - 1});
    points.push_back(FigurePoint{x, y + 1});
  } else {
    points.push_back(FigurePoint{x - 1, y});
    points.push_back(FigurePoint{x + 1, y});
  }
}

// Bresenham's line: one step along the longer axis at a time, with error deciding when the shorter
// one moves. From (0,0) to (5,2) error starts at 2 and the points are (0,0), (1,0), (2,1), (3,1),
// (4,2), (5,2). Both ends are included, and equal ends give one point.
void Surface::AddLinePoints(int x1, int y1, int x2, int y2,
                            std::vector<FigurePoint>& points) const {
  const int dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
  const int step_x = x1 < x2 ? 1 : -1, step_y = y1 < y2 ? 1 : -1;
  const bool mostly_horizontal = dx >= dy;
  const int steps = std::max(dx, dy);
  int error = (mostly_horizontal ? dx : dy) / 2;
  int x = x1, y = y1;
  for (int step = 0; step <= steps; ++step) {
    // The pattern counts steps from the line's start and repeats after sixteen. 0xF8F8 draws steps
    // 0..4 and skips 5..7. A skipped step still advances the position below.
    if (line_pattern_ & (0x8000u >> (step & 15))) AddOutlinePoint(x, y, mostly_horizontal, points);
    if (mostly_horizontal) {
      x += step_x;
      error -= dy;
      if (error < 0) {
        y += step_y;
        error += dx;
      }
    } else {
      y += step_y;
      error -= dx;
      if (error < 0) {
        x += step_x;
        error += dy;
      }
    }
  }
}

// A plain horizontal line is one span; the frame's button faces and the grid are made of them.
bool Surface::DrawPlainRowSpan(int x1, int y1, int x2, int y2) {
  // False sends line on to the point-by-point path. True means the line is dealt with, even if
  // nothing of it was on the screen.
  if (y1 != y2 || line_thickness_ != NORM_WIDTH || line_pattern_ != 0xFFFF) return false;
  if (write_mode_ == COPY_PUT) {
    FillRowSpan(x1, x2, y1, drawing_colour_);
    return true;
  }
  if (y1 < 0 || y1 >= ScreenHeight) return true;
  // Each pixel of the span is visited once, so XOR needs no figure stamps here. Both operands lie
  // within 0..15, and so does the result.
  if (ClipRowSpan(x1, x2)) {
    std::uint8_t* row = pixels_.data() + y1 * ScreenWidth;
    for (int x = x1; x <= x2; ++x) row[x] = static_cast<std::uint8_t>(row[x] ^ drawing_colour_);
  }
  // The row is marked even if the span was clipped away, as FillRowSpan does.
  MarkRow(y1);
  return true;
}

void Surface::line(int x1, int y1, int x2, int y2) {
  if (DrawPlainRowSpan(x1, y1, x2, y2)) return;
  AddLinePoints(x1, y1, x2, y2, scratch_points_);
  PlotFigure(scratch_points_);
}

// Four separate figures, drawn head to tail around the outline, so a dash pattern starts afresh at
// each corner.
void Surface::rectangle(int x1, int y1, int x2, int y2) {
  line(x1, y1, x2, y1);
  line(x2, y1, x2, y2);
  line(x2, y2, x1, y2);
  line(x1, y2, x1, y1);
}

// Midpoint ellipse. Points in the flat part of the outline get their thickness vertically,
// points in the steep part horizontally.
void Surface::AddEllipsePoints(int x, int y, int radius_x, int radius_y,
                               std::vector<FigurePoint>& points) const {
  // The products below grow with the cube of the radius: at 1000, 4 * a2 * b is already
  // 4,000,000,000, too much for an int.
  const long long a = std::abs(radius_x), b = std::abs(radius_y);
  // One computed quarter gives the other three by mirroring. On the axes the mirrored points
  // coincide, and PlotFigure copes with the repeats.
  auto add_four = [&](long long px, long long py, bool flat) {
    for (int sx : {-1, 1})
      for (int sy : {-1, 1})
        AddOutlinePoint(x + static_cast<int>(sx * px), y + static_cast<int>(sy * py), flat, points);
  };
  // A zero radius leaves a straight segment, or one point when both are zero. The loops below
  // would miss the segment's inner points, and with both radii zero the first would not end.
  if (a == 0 || b == 0) {
    for (long long t = 0; t <= std::max(a, b); ++t)
      add_four(a == 0 ? 0 : t, a == 0 ? t : 0, a != 0);
    return;
  }
  long long px = 0, py = b;
  const long long a2 = a * a, b2 = b * b;
  // Its sign tells whether the midpoint between the two candidate pixels is outside the ellipse,
  // in which case the curve steps inward. The factor four keeps the half-pixel square a whole
  // number. For radii 2 and 2 it starts at 16 - 32 + 4 = -12, and the first loop gives (0,2) and
  // (1,2).
  long long decision = 4 * b2 - 4 * a2 * b + a2;  // four times the usual decision value
  while (b2 * px <= a2 * py) {
    add_four(px, py, true);
    if (decision >= 0) {
      --py;
      decision -= 8 * a2 * py;
    }
    ++px;
    decision += 4 * b2 * (2 * px + 1);
  }
  // The steep part is walked from the right-hand end upwards, one row a step, so it has no gaps.
  // It stops where the slope passes that of the flat part.
  px = a;
  py = 0;
  decision = 4 * a2 - 4 * b2 * a + b2;
  while (a2 * py <= b2 * px) {
    add_four(px, py, false);
    if (decision >= 0) {
      --px;
      decision -= 8 * b2 * px;
    }
    ++py;
    decision += 4 * a2 * (2 * py + 1);
  }
}

void Surface::circle(int x, int y, int radius) { ellipse(x, y, 0, 360, radius, radius); }

void Surface::ellipse(int x, int y, int start_angle, int end_angle, int radius_x, int radius_y) {
  const unsigned saved_pattern = line_pattern_;
  line_pattern_ = 0xFFFF;
  AddEllipsePoints(x, y, radius_x, radius_y, scratch_points_);
  line_pattern_ = saved_pattern;
  // A span of 360 degrees or more keeps the full outline, which is how circle avoids the angle
  // test.
  if (end_angle - start_angle < 360) {
    // An arc keeps the points whose angle, counter-clockwise from the right, lies in range.
    std::erase_if(scratch_points_, [&](const FigurePoint& point) {
      // Screen rows grow downwards, so the vertical difference is turned round to make angles run
      // counter-clockwise.
      double degrees = std::atan2(y - point.Y, point.X - x) * 180.0 / std::numbers::pi;
      if (degrees < 0) degrees += 360.0;
      // Brings the start into 0..360, negative angles too: -90 becomes 270.
      const double start = std::fmod(std::fmod(start_angle, 360) + 360.0, 360.0);
      const double span = end_angle - start_angle;
      // Measuring from the start lets an arc cross zero. From 350 to 370 the span is 20, and a
      // point at 5 degrees has offset 15 and stays.
      const double offset = std::fmod(degrees - start + 360.0, 360.0);
      // An end angle below the start keeps no points: 300 to 60 draws nothing, so the caller must
      // pass 420 instead.
      return span < 0 || offset > span;
    });
  }
  PlotFigure(scratch_points_);
}

void Surface::FillRows(int x1, int y1, int x2, int y2, int colour) {
  if (y1 > y2) std::swap(y1, y2);
  // A fill wholly beside the screen marks no row.
  if (!ClipRowSpan(x1, x2)) return;
  // Rows are clamped before the loop, so a very tall fill costs no more than the screen's height.
  for (int y = std::max(y1, 0); y <= std::min(y2, ScreenMaxY); ++y) FillRowSpan(x1, x2, y, colour);
}

void Surface::bar(int x1, int y1, int x2, int y2) {
  // EMPTY_FILL paints colour 0, which shows as the current background; it doesn't leave the page
  // untouched.
  FillRows(x1, y1, x2, y2, fill_pattern_ == EMPTY_FILL ? 0 : fill_colour_);
}

void Surface::fillellipse(int x, int y, int radius_x, int radius_y) {
  const int saved_thickness = line_thickness_, saved_mode = write_mode_;
  // The inside is measured from a thin outline, and the same points are plotted afterwards, so
  // THICK_WIDTH has no effect here.
  line_thickness_ = NORM_WIDTH;
  AddEllipsePoints(x, y, radius_x, radius_y, scratch_points_);
  line_thickness_ = saved_thickness;
  // Fill every row between the outline's leftmost and rightmost point on it.
  const int fill = fill_pattern_ == EMPTY_FILL ? 0 : fill_colour_;
  // Starting values beyond either edge mark a row without outline points. A row whose points all
  // lie left of the screen also keeps -1 and is skipped; one wholly to the right is dropped by the
  // clipping in FillRows.
  row_first_.fill(ScreenWidth);
  row_last_.fill(-1);
  for (const FigurePoint& point : scratch_points_) {
    if (point.Y < 0 || point.Y >= ScreenHeight) continue;
    row_first_[point.Y] = std::min(row_first_[point.Y], point.X);
    row_last_[point.Y] = std::max(row_last_[point.Y], point.X);
  }
  for (int row = 0; row < ScreenHeight; ++row)
    if (row_last_[row] >= 0) FillRows(row_first_[row], row, row_last_[row], row, fill);
  // The outline goes on after the fill, since the filled spans include its end points and would
  // cover it.
  write_mode_ = COPY_PUT;
  PlotFigure(scratch_points_);
  write_mode_ = saved_mode;
}

void Surface::cleardevice() {
  // Clears to colour 0, not to the background number; colour 0 is shown through the background's
  // entry anyway. Colours, line and fill settings stay as they were.
  std::fill(pixels_.begin(), pixels_.end(), std::uint8_t{0});
  MarkRows(0, ScreenHeight - 1);
  position_x_ = position_y_ = 0;
}

// ---- images ----

std::size_t Surface::imagesize(int x1, int y1, int x2, int y2) const {
  // Both corners belong to the image, hence the + 1: columns 10..19 by rows 0..7 need 4 + 10 * 8 =
  // 84 bytes.
  const std::size_t width = static_cast<std::size_t>(std::abs(x2 - x1)) + 1;
  const std::size_t height = static_cast<std::size_t>(std::abs(y2 - y1)) + 1;
  return ImageHeaderSize + width * height;
}

void Surface::getimage(int x1, int y1, int x2, int y2, ImageBuffer& buffer) const {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  const int width = x2 - x1 + 1, height = y2 - y1 + 1;
  // The header has sixteen bits for each size. An area too large for it, or a buffer too small for
  // the area, leaves the buffer as it was.
  if (width > 0xFFFF || height > 0xFFFF || buffer.size() < imagesize(x1, y1, x2, y2)) return;
  // Low byte first: a width of 300 is stored as 0x2C, 0x01.
  buffer[0] = static_cast<std::uint8_t>(width & 0xFF);
  buffer[1] = static_cast<std::uint8_t>(width >> 8);
  buffer[2] = static_cast<std::uint8_t>(height & 0xFF);
  buffer[3] = static_cast<std::uint8_t>(height >> 8);
  std::uint8_t* out = buffer.data() + ImageHeaderSize;
  for (int y = y1; y <= y2; ++y) {
    // The row starts as background and the on-screen part is copied over it, so pixels beyond the
    // edges read as getpixel would give them.
    std::memset(out, background_number_, static_cast<std::size_t>(width));
    const int from = std::max(x1, 0), to = std::min(x2, ScreenWidth - 1);
    if (y >= 0 && y < ScreenHeight && from <= to)
      std::memcpy(out + (from - x1), Row(y) + from, static_cast<std::size_t>(to - from) + 1);
    out += width;
  }
}

void Surface::putimage(int x, int y, const ImageBuffer& buffer, int mode) {
  if (buffer.size() < ImageHeaderSize) return;
  const int width = buffer[0] | (buffer[1] << 8);
  const int height = buffer[2] | (buffer[3] << 8);
  // The header's sizes are checked against the bytes present before any pixel is read.
  if (buffer.size() < ImageHeaderSize + static_cast<std::size_t>(width) * height) return;
  // Left of or above the screen, or past its right edge: not drawn. Rows below are dropped.
  if (x < 0 || y < 0 || x + width - 1 > ScreenWidth - 1) return;
  const std::uint8_t* in = buffer.data() + ImageHeaderSize;
  // With y below the screen this is zero or negative, and then neither the loop nor MarkRows does
  // anything.
  const int rows = std::min(height, ScreenHeight - y);
  for (int row = 0; row < rows; ++row, in += width) {
    std::uint8_t* out = pixels_.data() + (y + row) * ScreenWidth + x;
    // The image comes from the caller and may hold bytes above 15, so both modes mask what they
    // write to keep the page within 0..15.
    if (mode == XOR_PUT)
      for (int column = 0; column < width; ++column)
        out[column] = static_cast<std::uint8_t>((out[column] ^ in[column]) & 15);
    else
      for (int column = 0; column < width; ++column)
        out[column] = static_cast<std::uint8_t>(in[column] & 15);
  }
  MarkRows(y, y + rows - 1);
}

// ---- text ----

void Surface::DrawGlyph(int x, int y, std::uint8_t code) {
  // One byte a row, its top bit the leftmost pixel. Clear bits leave the page showing through, and
  // set bits go straight to Store, so text replaces pixels even in XOR_PUT.
  const Glyph& glyph = Cp437Glyphs[code];
  for (int row = 0; row < 8; ++row)
    for (int column = 0; column < 8; ++column)
      if (glyph[row] & (0x80 >> column)) Store(x + column, y + row, drawing_colour_);
}

void Surface::outtextxy(int x, int y, std::string_view text) {
  // Reading as unsigned char keeps codes 128..255 from becoming negative glyph indexes.
  for (unsigned char code : text) {
    DrawGlyph(x, y, code);
    x += 8;
  }
}

void Surface::outtext(std::string_view text) {
  outtextxy(position_x_, position_y_, text);
  // The position moves right by 8 pixels a character and doesn't wrap at the edge. Calling
  // outtextxy directly leaves it alone.
  position_x_ += 8 * static_cast<int>(text.size());
}

// Only the default font, left and top justified at size 1, exists: these keep it.
void Surface::settextjustify(int, int) {}
void Surface::settextstyle(int, int, int) {}
void Surface::setusercharsize(int, int, int, int) {}

}  // namespace pagedit
