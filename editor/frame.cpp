/*
 * Paints the frame around the page and chooses how its buttons look. FrameContentOf gathers from
 * the state what the frame shows, and DrawFrame paints that from back to front: rectangles, bars,
 * toolbar, then title, markers and file name. Colour, line style and write mode live in the
 * Surface, so a step inherits whatever the one before it left set.
 */
#include "editor/frame.h"

#include "editor/paint_tool.h"

namespace pagedit {
namespace {

// The title names the program in Hungarian, code page 437 bytes.
constexpr std::string_view TitleText = "PAGEDIT - sz\x94veg \x82s rajz egy lapon";

// With getmaxx() 639 and getmaxy() 479 the outer rectangle spans (0, 20) to (639, 459), six pixels
// outside InnerFrame on every side.
void DrawFrameRectangles(Surface& screen) {
  const int right = screen.getmaxx(), bottom = screen.getmaxy();
  screen.rectangle(0, 20, right, bottom - 20);
  screen.rectangle(InnerFrame.X1, InnerFrame.Y1, InnerFrame.X2, InnerFrame.Y2);
}

void DrawBars(Surface& screen) {
  screen.setfillstyle(SOLID_FILL, BLUE);
  // Begins one row below the outer rectangle, at 460 when getmaxy() is 479, so the frame line at
  // 459 stays visible.
  screen.bar(0, screen.getmaxy() - 19, screen.getmaxx(), screen.getmaxy());
  screen.setfillstyle(SOLID_FILL, RED);
  screen.bar(24, 4, screen.getmaxx() - 23, 16);
}

// Needs COPY_PUT in force: the red band is laid over the green face, and under XOR_PUT the two
// colours would mix.
void DrawButton(Surface& screen, std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
                std::string_view caption, const ButtonLook& look) {
  screen.setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
  screen.setcolor(look.TopLeftColour);
  screen.line(x1, y1, x2, y1);
  screen.line(x1 + 3, y1 + 3, x2 - 3, y1 + 3);
  screen.line(x1, y1, x1, y2);
  screen.line(x1 + 3, y1 + 3, x1 + 3, y2 - 3);
  // Drawn after the top and left edges, so the top-right and bottom-left corners take this colour.
  screen.setcolor(look.BottomRightColour);
  screen.line(x2, y1, x2, y2);
  screen.line(x2 - 3, y1 + 3, x2 - 3, y2 - 3);
  screen.line(x1, y2, x2, y2);
  screen.line(x1 + 3, y2 - 3, x2 - 3, y2 - 3);
  screen.setcolor(GREEN);
  for (int y = y1 + 4; y <= y2 - 4; ++y) screen.line(x1 + 4, y, x2 - 4, y);
  screen.setcolor(RED);
  // Twelve rows behind the caption: 8-pixel glyphs from y1 + 6 leave two red rows above and two
  // below.
  for (int y = y1 + 4; y <= y1 + 15; ++y) screen.line(x1 + 4, y, x2 - 4, y);
  screen.setcolor(look.CaptionColour);
  screen.outtextxy(x1 + 8, y1 + 6, caption);
}

void DrawToolbar(Surface& screen, const FrameContent& content) {
  DrawToolbarButton(screen, RpgButton, NormalLook);
  DrawToolbarButton(screen, FlowButton, FlowButtonLook(content.FlowMode));
  DrawToolbarButton(screen, PictureButton, PictureButtonLook(content.PictureMode));
  DrawToolbarButton(screen, LoadButton, NormalLook);
  DrawToolbarButton(screen, SaveButton, NormalLook);
  DrawToolbarButton(screen, NameField, NormalLook);
  DrawToolbarButton(screen, NewButton, NormalLook);
  // In the caption colour the NEW button left in force.
  screen.outtextxy(NameLabelX, NameTextY, NameLabel);
  // PA is drawn last: it overlaps NEW by one column.
  DrawToolbarButton(screen, PaintButton, content.PaintLook);
}

// Must follow DrawBars, whose red bar fills the same rectangle that is outlined here and would
// cover the title.
void DrawTitleAndMarkers(Surface& screen, const FrameContent& content) {
  screen.setcolor(LIGHTRED);
  screen.rectangle(24, 4, screen.getmaxx() - 23, 16);
  screen.outtextxy(content.RightMargin, RightMarkerY(screen), RightMarkerGlyph);
  screen.outtextxy(content.LeftMargin, LeftMarkerY, LeftMarkerGlyph);
  screen.outtextxy(130, 7, TitleText);
  screen.outtextxy(FileNameX, NameTextY, content.FileName);
}

}  // namespace

ButtonLook FlowButtonLook(std::int16_t flow_mode) {
  switch (flow_mode) {
    case FlowToNextLine: return PressedLook(GREEN);
    case FlowAroundInk: return PressedLook(LIGHTGREEN);
    default: return NormalLook;
  }
}

ButtonLook PictureButtonLook(std::int16_t picture_mode) {
  return picture_mode == PictureStamping ? PressedLook(GREEN) : NormalLook;
}

void DrawToolbarButton(Surface& screen, const ToolbarButton& button, const ButtonLook& look) {
  DrawButton(screen, button.X1, ToolbarTop, button.X2, ToolbarBottom, button.Caption, look);
}

void ClearBorder(Surface& screen, int colour, const BorderBars& bars) {
  screen.setfillstyle(SOLID_FILL, colour);
  for (const ScreenRectangle& bar : bars) screen.bar(bar.X1, bar.Y1, bar.X2, bar.Y2);
}

// FileName is a view into the state's own string, so use the result before that name changes or
// the state goes away.
FrameContent FrameContentOf(const EditorState& state) {
  return {state.Text.FlowMode,   state.Documents.PictureMode, PaintToolShown(state).Look,
          state.Text.LeftMargin, state.Text.RightMargin,      state.Documents.FileName};
}

void DrawFrame(Surface& screen, const FrameContent& content) {
  screen.setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
  screen.setcolor(LIGHTGREEN);
  screen.setwritemode(COPY_PUT);
  DrawFrameRectangles(screen);
  DrawBars(screen);
  DrawToolbar(screen, content);
  DrawTitleAndMarkers(screen, content);
  // Callers get the surface back in XOR_PUT with thick lines, not as they had it. The grid lines
  // count on XOR_PUT to be removable by a second drawing.
  screen.setwritemode(XOR_PUT);
  screen.setlinestyle(SOLID_LINE, 0, THICK_WIDTH);
}

// The redraw takes away a message in the title strip, and with it the offer it made.
void DrawFrame(EditorState& state) {
  state.Documents.OverwriteOffered.reset();
  DrawFrame(state.screen, FrameContentOf(state));
}

}  // namespace pagedit
