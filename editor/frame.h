// The frame around the page: the two frame rectangles, the title strip, the toolbar with its
// eight bevelled buttons, the margin markers and the file name. It lives in the page's own
// pixels, so it is redrawn whenever something may have painted over it.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "editor/button_look.h"
#include "editor/editor_state.h"
#include "editor/home_values.h"
#include "editor/toolbar_layout.h"

namespace pagedit {

// The margin markers: a down triangle on the top strip at LeftMargin, an up triangle on the
// bottom strip at RightMargin.
constexpr std::string_view LeftMarkerGlyph = "\x1f", RightMarkerGlyph = "\x1e";
constexpr int LeftMarkerY = 20;
inline int RightMarkerY(const Surface& screen) { return screen.getmaxy() - 26; }

ButtonLook FlowButtonLook(std::int16_t flow_mode);
ButtonLook PictureButtonLook(std::int16_t picture_mode);

// The four bars that clear the border around the page: the top band, the left and right
// edges and the bottom band with the toolbar. Paint may spill onto them; the frame is drawn
// over them again afterwards.
using BorderBars = std::array<ScreenRectangle, 4>;
// After a PA click, L RPG and a stamp.
constexpr BorderBars LoadBorder{
    {{0, 0, 640, 25}, {0, 0, 5, 480}, {633, 0, 640, 480}, {0, 454, 640, 480}}};
// The frame's inner rectangle, and the page itself inside it: what a save stores, and what
// changes as the page does (the strips, the title and the toolbar change with messages, the name
// field and the buttons' looks too).
constexpr ScreenRectangle InnerFrame{6, 26, 633, 453};
constexpr ScreenRectangle PageInside{InnerFrame.X1 + 1, InnerFrame.Y1 + 1, InnerFrame.X2 - 1,
                                     InnerFrame.Y2 - 1};
// Before a save: everything around the page, the inner frame's lines too; that is one pixel
// further in than LoadBorder at the top, left and bottom.
constexpr BorderBars SaveBorder{{{0, 0, 640, PageInside.Y1 - 1},
                                 {0, 0, PageInside.X1 - 1, 480},
                                 {PageInside.X2 + 1, 0, 640, 480},
                                 {0, PageInside.Y2 + 1, 640, 480}}};
void ClearBorder(Surface& screen, int colour, const BorderBars& bars);

// What the frame shows of the state: the looks of TRD, BMP and PA, the markers and the name.
// PA shows the look of the paint tool that PaintCycle stands for.
struct FrameContent {
  std::int16_t FlowMode, PictureMode;
  ButtonLook PaintLook;
  std::int16_t LeftMargin, RightMargin;
  std::string_view FileName;  // code page 437 bytes
};
// The frame of a fresh page: text mode, whose PA looks like the other buttons, the home
// margins, no name.
constexpr FrameContent HomeFrame{FlowOff,        PictureOff,      NormalLook,
                                 HomeLeftMargin, HomeRightMargin, ""};
FrameContent FrameContentOf(const EditorState& state);

void DrawFrame(Surface& screen, const FrameContent& content);
void DrawFrame(EditorState& state);
// A toolbar button in the given look, in the place DrawFrame gives it.
void DrawToolbarButton(Surface& screen, const ToolbarButton& button, const ButtonLook& look);

}  // namespace pagedit
