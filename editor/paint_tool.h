// A paint tool of the PA cycle as one unit: its name in the window's title, the PA button's look
// while it is current, what a left press on the canvas does, what the release after it draws,
// its blinking preview and what it lists of its own state. The tools themselves are the drawing
// subsystem's (drawing/tools/), listed in PA order by its table; the base knows their shape so
// that the frame shows the look and the state holds the table.
#pragma once

#include <vector>

#include "editor/button_look.h"
#include "editor/editor_state.h"
#include "pc/state_report.h"

namespace pagedit {

// A tool without one of the steps does nothing there.
struct PaintTool {
  const char* Name;
  ButtonLook Look;
  // Each pass with the left button alone held on the canvas, the Pointer taken off.
  void (*Press)(EditorState& state) = nullptr;
  // The first pass on the canvas with no button down after a figure was started, in COPY_PUT.
  void (*Release)(EditorState& state) = nullptr;
  // Outlines only, drawn by XOR twice a pass by the overlay phase: the second takes off the first.
  void (*DrawPreview)(EditorState& state) = nullptr;
  // The tool's own state, for the state listing.
  void (*ListState)(const EditorState& state, std::vector<StateVariable>& variables) = nullptr;
};

// The tool ToolMode names.
inline const PaintTool& CurrentPaintTool(const EditorState& state) {
  return *state.paint_tools[state.Paint.ToolMode];
}

// The tool the PA button shows: PaintCycle runs one ahead of ToolMode and wraps to 0 on the last.
inline const PaintTool& PaintToolShown(const EditorState& state) {
  const PaintToolTable tools = state.paint_tools;
  return state.Paint.PaintCycle == 0 ? *tools.back() : *tools[state.Paint.PaintCycle - 1];
}

}  // namespace pagedit
