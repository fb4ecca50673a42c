#include "loop/overlay_phase.h"

#include "drawing/block_copy.h"
#include "drawing/colours.h"
#include "drawing/paint_tools.h"
#include "text/margins.h"

namespace pagedit {
namespace {

constexpr int InsertModeShowTime = 10, OverwriteModeShowTime = 30, HiddenTime = 10;
constexpr int GuideColour = LIGHTBLUE, SelectionColour = LIGHTBLUE;

}  // namespace

// Every figure here is drawn with XOR, so the second call in the same state leaves the page
// exactly as it was, whatever overlaps. The settings are made here rather than trusted from
// earlier in the pass, for the same reason.
void DrawOverlays(EditorState& state, OverlayHalf half) {
  Surface& screen = state.screen;
  screen.setwritemode(XOR_PUT);
  screen.setlinestyle(SOLID_LINE, 0, THICK_WIDTH);
  screen.setcolor(state.Colours.DrawColour);
  DrawToolPreview(state);
  screen.setcolor(GuideColour);
  DrawMarginGuides(state, half);
  screen.setcolor(SelectionColour);
  DrawSelectionFrame(state);
  screen.setcolor(state.Colours.DrawColour);
  DrawCursorMark(state);
}

// The two halves leave the page as it was, so a watcher of the page is not sent to look at the
// rows they touched: in an idle pass they are the only rows touched.
void RunOverlayPhase(EditorState& state) {
  const Surface::TouchedRowMarks touched = state.screen.TouchedRows();
  DrawOverlays(state, OverlayHalf::Showing);
  state.device.WaitMilliseconds(state.Text.InsertMode == Inserting ? InsertModeShowTime
                                                                   : OverwriteModeShowTime);
  DrawOverlays(state, OverlayHalf::Removing);
  state.screen.RestoreTouchedRows(touched);
  state.device.WaitMilliseconds(HiddenTime);
}

}  // namespace pagedit
