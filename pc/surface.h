// The 640 x 480, 16-colour graphics surface: an in-memory page of colour numbers with the
// drawing operations of the graphics library the editor was written against, under their own
// lower-case names. Everything the editor shows goes through here; nothing outside the page
// buffer is ever read or written.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

namespace pagedit {

constexpr int ScreenWidth = 640;
constexpr int ScreenHeight = 480;
// The last column and row, as getmaxx and getmaxy give them, and the centre.
constexpr int ScreenMaxX = ScreenWidth - 1, ScreenMaxY = ScreenHeight - 1;
constexpr int ScreenCentreX = ScreenWidth / 2, ScreenCentreY = ScreenHeight / 2;

// The sixteen colour numbers under the library's names, as the standard palette shows them.
enum ColourName {
  BLACK = 0,
  BLUE = 1,
  GREEN = 2,
  CYAN = 3,
  RED = 4,
  MAGENTA = 5,
  BROWN = 6,
  LIGHTGRAY = 7,
  DARKGRAY = 8,
  LIGHTBLUE = 9,
  LIGHTGREEN = 10,
  LIGHTCYAN = 11,
  LIGHTRED = 12,
  LIGHTMAGENTA = 13,
  YELLOW = 14,
  WHITE = 15,
};

enum WriteMode { COPY_PUT = 0, XOR_PUT = 1 };
enum LineStyle { SOLID_LINE = 0, DASHED_LINE = 3 };
enum LineThickness { NORM_WIDTH = 1, THICK_WIDTH = 3 };
enum FillPattern { EMPTY_FILL = 0, SOLID_FILL = 1 };
enum TextJustification { LEFT_TEXT = 0, TOP_TEXT = 2 };
enum TextFont { DEFAULT_FONT = 0 };
enum TextDirection { HORIZ_DIR = 0 };

// Buffers of getimage/putimage: a 4-byte header (width and height, 16-bit little-endian)
// followed by one byte per pixel, row by row. Sized by imagesize.
using ImageBuffer = std::vector<std::uint8_t>;
constexpr std::size_t ImageHeaderSize = 4;

// One pixel of a figure.
struct FigurePoint {
  int X = 0, Y = 0;
};

// A hardware colour: 6-bit intensities, as the display adapter's colour registers hold them.
struct HardwareColour {
  std::uint8_t Red = 0, Green = 0, Blue = 0;
  bool operator==(const HardwareColour&) const = default;
};

struct DisplayColour {
  std::uint8_t Red = 0, Green = 0, Blue = 0;
};

constexpr int HardwareColourCount = 256;

// A colour number reaches the page by its low four bits: 17 is drawn as 1, -1 as 15. A number
// the editor keeps unbounded, such as the drawing colour, is compared with pixels this way.
constexpr int ColourAsDrawn(int colour_number) { return colour_number & 15; }

class Surface {
 public:
  Surface();

  // Start-up and mode
  void initgraph();  // resets pixels, palette and every setting to the start values
  int graphresult() const { return 0; }
  int getmaxx() const { return ScreenMaxX; }
  int getmaxy() const { return ScreenMaxY; }
  int getmaxcolor() const { return WHITE; }

  // Pixels
  void putpixel(int x, int y, int colour);
  int getpixel(int x, int y) const;  // outside the screen: getbkcolor()
  // Pixels x1..x2 of row y copied to start at to_x, exactly as getpixel then putpixel one pixel
  // at a time in the order that reads no pixel after writing it: sources off the screen give
  // getbkcolor(), destinations off the screen are dropped. The text row shifts use it.
  void CopyRowSpan(int x1, int x2, int y, int to_x);

  // Settings
  void setcolor(int colour) { drawing_colour_ = ColourAsDrawn(colour); }
  int getcolor() const { return drawing_colour_; }
  void setfillstyle(int pattern, int colour);
  void setlinestyle(int style, unsigned pattern, int thickness);
  void setwritemode(int mode);
  void setbkcolor(int colour);
  int getbkcolor() const { return background_number_; }
  void setpalette(int value, int hardware_colour);
  void setrgbpalette(int hardware_colour, int red, int green, int blue);

  // Figures
  void line(int x1, int y1, int x2, int y2);
  // Pixels x1..x2 of row y, in either order, in colour; what lies off the screen is dropped,
  // and the row counts as changed whenever it is on the screen. A plain horizontal line in
  // COPY_PUT is one. Inline, since a loaded page is drawn as one for each of its runs.
  void FillRowSpan(int x1, int x2, int y, int colour) {
    if (y < 0 || y >= ScreenHeight) return;
    if (ClipRowSpan(x1, x2)) {
      std::uint8_t* row = pixels_.data() + y * ScreenWidth;
      const auto value = static_cast<std::uint8_t>(ColourAsDrawn(colour));
      // A single pixel, the commonest run of a dithered picture, without a call.
      if (x1 == x2)
        row[x1] = value;
      else
        std::memset(row + x1, value, static_cast<std::size_t>(x2 - x1) + 1);
    }
    MarkRow(y);
  }
  void rectangle(int x1, int y1, int x2, int y2);
  void circle(int x, int y, int radius);
  void ellipse(int x, int y, int start_angle, int end_angle, int radius_x, int radius_y);
  void bar(int x1, int y1, int x2, int y2);
  void fillellipse(int x, int y, int radius_x, int radius_y);
  void cleardevice();

  // Images
  std::size_t imagesize(int x1, int y1, int x2, int y2) const;
  void getimage(int x1, int y1, int x2, int y2, ImageBuffer& buffer) const;
  void putimage(int x, int y, const ImageBuffer& buffer, int mode);

  // Text, 8 x 8 code page 437 glyphs
  void outtextxy(int x, int y, std::string_view text);
  void outtext(std::string_view text);
  int getx() const { return position_x_; }
  int gety() const { return position_y_; }
  void settextjustify(int horizontal, int vertical);
  void settextstyle(int font, int direction, int size);
  void setusercharsize(int multiply_x, int divide_x, int multiply_y, int divide_y);

  // For the backends: the pixels, the colours they show and which rows changed.
  const std::uint8_t* Row(int y) const { return pixels_.data() + y * ScreenWidth; }
  DisplayColour ShownColour(int colour_number) const;
  std::array<DisplayColour, 16> ShownColours() const;
  // The same as opaque 32-bit pixels, red, green and blue at the given bit offsets.
  std::array<std::uint32_t, 16> ShownPixels(int red_shift, int green_shift, int blue_shift) const;
  int PaletteEntry(int value) const { return palette_[ColourAsDrawn(value)]; }
  HardwareColour HardwareColourAt(int index) const { return hardware_[index & 255]; }
  // A mark for each row, 1 where the row is marked.
  using RowMarks = std::array<std::uint8_t, ScreenHeight>;
  // The first row from y on that marks holds, ScreenHeight when none does: a frame or a pass
  // marks a few rows, passed over at the speed of memchr.
  static int NextMarkedRow(const RowMarks& marks, int y);
  bool RowChanged(int y) const { return changed_rows_[y] != 0; }
  const RowMarks& ChangedRows() const { return changed_rows_; }
  bool ColoursChanged() const { return colours_changed_; }
  void ForgetChanges();  // the backend has shown everything up to now
  // The same marks kept a second time, for a watcher of the page that is not the backend.
  bool RowTouched(int y) const { return touched_rows_[y] != 0; }
  bool AnyRowTouched() const;
  bool ColoursTouched() const { return colours_touched_; }
  void ForgetTouches();
  // For drawing that leaves the page as it found it (XOR figures drawn twice): the marks as
  // they were before it, to be put back after it.
  using TouchedRowMarks = RowMarks;
  const TouchedRowMarks& TouchedRows() const { return touched_rows_; }
  void RestoreTouchedRows(const TouchedRowMarks& marks) { touched_rows_ = marks; }

 private:
  bool OnScreen(int x, int y) const {
    return x >= 0 && y >= 0 && x < ScreenWidth && y < ScreenHeight;
  }
  // Puts x1 and x2 in order and within the screen; false when no pixel between them is on it.
  static bool ClipRowSpan(int& x1, int& x2) {
    if (x1 > x2) std::swap(x1, x2);
    x1 = std::max(x1, 0);
    x2 = std::min(x2, ScreenMaxX);
    return x1 <= x2;
  }
  void Store(int x, int y, int colour);  // clipped write of a colour number, marks the row
  void Plot(int x, int y);               // one pixel of a figure in the write mode in force
  bool DrawPlainRowSpan(int x1, int y1, int x2, int y2);
  void PlotFigure(std::vector<FigurePoint>& points);
  void AddOutlinePoint(int x, int y, bool flat, std::vector<FigurePoint>& points) const;
  void AddLinePoints(int x1, int y1, int x2, int y2, std::vector<FigurePoint>& points) const;
  void AddEllipsePoints(int x, int y, int radius_x, int radius_y,
                        std::vector<FigurePoint>& points) const;
  void FillRows(int x1, int y1, int x2, int y2, int colour);
  void DrawGlyph(int x, int y, std::uint8_t code);
  void MarkRows(int first, int last);
  void MarkRow(int y) { changed_rows_[y] = touched_rows_[y] = 1; }
  void MarkColours() { colours_changed_ = colours_touched_ = true; }

  std::vector<std::uint8_t> pixels_;
  RowMarks changed_rows_{};
  RowMarks touched_rows_{};
  bool colours_changed_ = true;
  bool colours_touched_ = true;

  int drawing_colour_ = WHITE;
  int fill_pattern_ = SOLID_FILL;
  int fill_colour_ = WHITE;
  unsigned line_pattern_ = 0xFFFF;
  int line_thickness_ = NORM_WIDTH;
  int write_mode_ = COPY_PUT;
  int background_number_ = 0;
  int position_x_ = 0, position_y_ = 0;
  std::array<int, 16> palette_{};
  std::array<HardwareColour, HardwareColourCount> hardware_{};
  std::vector<FigurePoint> scratch_points_;
  // Which pixels the XOR figure being drawn has changed already, by figure number; cleared
  // whenever the number wraps. Made by the first XOR figure, since most surfaces (a page
  // rendered to a picture, a copy kept to put back) never draw one.
  std::vector<std::uint8_t> plotted_in_figure_;
  std::uint8_t figure_number_ = 0;
  std::array<int, ScreenHeight> row_first_{}, row_last_{};
};

}  // namespace pagedit
