/*
 * Collects the editor's state into one flat list of name and value pairs, read at the moment of
 * the call. Plain numbers come from two constant tables that pair a name with a reader function,
 * and the paint tools add their own entries between the two. Values that need a conversion or a
 * description, and the nested cursor and register records, are appended by hand at the end. All
 * steps append to the same vector, so the order of the calls is the order of the list.
 */
#include "loop/state_listing.h"

#include <span>
#include <string>

#include "editor/paint_tool.h"

namespace pagedit {
namespace {

// One row of a table: the name a value is listed under and the function that fetches it. A plain
// function pointer lets fields of different types and records share one constexpr table.
struct NumberField {
  const char* Name;
  long long (*Read)(const EditorState&);
};

// A number of the state, reached through the record that holds it.
template <auto... Path>
long long Number(const EditorState& state) {
  // The fold applies the member pointers from left to right, starting at the state. With the path
  // Paint, FigureDrag, AnchorX it reads state.Paint.FigureDrag.AnchorX, so a path may have any
  // depth as long as each step is a member of the record before it. The cast brings fields of
  // different types to the one return type of Read.
  return static_cast<long long>((state.*....*Path));
}

// The paint tools list their own state between these two, in the order of their table.
constexpr NumberField NumbersBeforeTools[] = {
    {"PointerX", Number<&EditorState::Pointer, &PointerRecord::PointerX>},
    {"PointerY", Number<&EditorState::Pointer, &PointerRecord::PointerY>},
    {"CanvasState", Number<&EditorState::Hits, &HitStatesRecord::CanvasState>},
    {"RpgButtonState", Number<&EditorState::Hits, &HitStatesRecord::RpgButtonState>},
    {"FlowButtonState", Number<&EditorState::Hits, &HitStatesRecord::FlowButtonState>},
    {"PictureButtonState", Number<&EditorState::Hits, &HitStatesRecord::PictureButtonState>},
    {"LoadButtonState", Number<&EditorState::Hits, &HitStatesRecord::LoadButtonState>},
    {"SaveButtonState", Number<&EditorState::Hits, &HitStatesRecord::SaveButtonState>},
    {"NameFieldState", Number<&EditorState::Hits, &HitStatesRecord::NameFieldState>},
    {"PaintButtonState", Number<&EditorState::Hits, &HitStatesRecord::PaintButtonState>},
    {"NewButtonState", Number<&EditorState::Hits, &HitStatesRecord::NewButtonState>},
    {"TopStripState", Number<&EditorState::Hits, &HitStatesRecord::TopStripState>},
    {"BottomStripState", Number<&EditorState::Hits, &HitStatesRecord::BottomStripState>},
    {"ColumnLimit", Number<&EditorState::Text, &TextRecord::ColumnLimit>},
    {"InsertMode", Number<&EditorState::Text, &TextRecord::InsertMode>},
    {"LeftMargin", Number<&EditorState::Text, &TextRecord::LeftMargin>},
    {"RightMargin", Number<&EditorState::Text, &TextRecord::RightMargin>},
    {"MarginGuide", Number<&EditorState::Text, &TextRecord::MarginGuide>},
    {"FlowMode", Number<&EditorState::Text, &TextRecord::FlowMode>},
    {"FlowButtonCount", Number<&EditorState::Text, &TextRecord::FlowButtonCount>},
    {"ToolMode", Number<&EditorState::Paint, &PaintRecord::ToolMode>},
    {"PaintCycle", Number<&EditorState::Paint, &PaintRecord::PaintCycle>},
    {"BrushWidth", Number<&EditorState::Paint, &PaintRecord::BrushWidth>},
    {"BrushHeight", Number<&EditorState::Paint, &PaintRecord::BrushHeight>},
    {"DrawColour", Number<&EditorState::Colours, &ColoursRecord::DrawColour>},
    {"GridColour", Number<&EditorState::Colours, &ColoursRecord::GridColour>},
    {"BackgroundColour", Number<&EditorState::Colours, &ColoursRecord::BackgroundColour>},
    {"HorizontalGridState", Number<&EditorState::Colours, &ColoursRecord::HorizontalGridState>},
    {"VerticalGridState", Number<&EditorState::Colours, &ColoursRecord::VerticalGridState>},
    {"PulseRadius", Number<&EditorState::Colours, &ColoursRecord::PulseRadius>},
    {"PulseMax", Number<&EditorState::Colours, &ColoursRecord::PulseMax>},
    {"PulseShrinking", Number<&EditorState::Colours, &ColoursRecord::PulseShrinking>},
    {"AnchorX", Number<&EditorState::Paint, &PaintRecord::FigureDrag, &FigureDragRecord::AnchorX>},
    {"AnchorY", Number<&EditorState::Paint, &PaintRecord::FigureDrag, &FigureDragRecord::AnchorY>},
    {"AnchorTaken",
     Number<&EditorState::Paint, &PaintRecord::FigureDrag, &FigureDragRecord::AnchorTaken>},
    {"RubberBand",
     Number<&EditorState::Paint, &PaintRecord::FigureDrag, &FigureDragRecord::RubberBand>},
};

// Kept apart from the first table only so that the tools' entries can come between them; a row
// moved from one table to the other changes its place in the list.
constexpr NumberField NumbersAfterTools[] = {
    {"PointerCellX", Number<&EditorState::Block, &BlockRecord::PointerCellX>},
    {"PointerCellY", Number<&EditorState::Block, &BlockRecord::PointerCellY>},
    {"SelectionStartX", Number<&EditorState::Block, &BlockRecord::SelectionStartX>},
    {"SelectionStartY", Number<&EditorState::Block, &BlockRecord::SelectionStartY>},
    {"PictureMode", Number<&EditorState::Documents, &DocumentsRecord::PictureMode>},
    {"PictureButtonCount", Number<&EditorState::Documents, &DocumentsRecord::PictureButtonCount>},
};

// Appends without clearing, so the entries already in the vector stay ahead of these. The values
// are copied out here, and later changes of the state do not reach the list.
void ListNumbers(const EditorState& state, std::span<const NumberField> fields,
                 std::vector<StateVariable>& variables) {
  for (const NumberField& field : fields) variables.push_back({field.Name, field.Read(state)});
}

// An image buffer by its size, as a script checks it: "none", or width x height.
std::string ImageDescription(const ImageBuffer& image) {
  // The size takes the first four elements, so a shorter buffer, an empty one included, has none
  // to show; this test must come before they are read.
  if (image.size() < 4) return "none";
  // Width and height are stored low part first: elements 64, 1, 100, 0 give 64 + 256 = 320 and
  // 100, listed as 320x100. The shift binds tighter than the |, so only the high part is moved up.
  return std::to_string(image[0] | image[1] << 8) + "x" + std::to_string(image[2] | image[3] << 8);
}

}  // namespace

// The state is taken as const, so listing it changes nothing in it. A new plain number needs just
// a row in one of the tables; a value that must be converted or described goes into the list at
// the end.
std::vector<StateVariable> ListStateVariables(const EditorState& state) {
  std::vector<StateVariable> variables;
  ListNumbers(state, NumbersBeforeTools, variables);
  // ListState is optional: a tool that leaves it unset adds nothing. The others append to the
  // vector directly, in the order of paint_tools.
  for (const PaintTool* tool : state.paint_tools)
    if (tool->ListState) tool->ListState(state, variables);
  ListNumbers(state, NumbersAfterTools, variables);
  const TextCursorRecord& cursor = state.Text.TextCursor;
  const MouseRegisterRecord& registers = state.Pointer.MouseRegisters;
  // These entries mix numbers and text: flags are written as 1 or 0, sizes are cast to the list's
  // number type, the block image appears by its dimensions instead of its contents, and the file
  // name is passed as it is held in the state.
  variables.insert(variables.end(),
                   {
                       {"TextCursor.X", cursor.X},
                       {"TextCursor.Y", cursor.Y},
                       {"TextCursor.Column", cursor.Column},
                       {"TextCursor.LineStartX", cursor.LineStartX},
                       {"KeyCode", state.Key.KeyCode},
                       {"KeyHandled", state.Key.KeyHandled ? 1 : 0},
                       {"PointerImageSize", static_cast<long long>(state.Pointer.PointerImageSize)},
                       {"SelectionActive", state.Block.SelectionActive ? 1 : 0},
                       {"SelectionStarted", state.Block.SelectionStarted ? 1 : 0},
                       {"BlockSize", static_cast<long long>(state.Block.BlockSize)},
                       {"BlockImage", ImageDescription(state.Block.BlockImage)},
                       {"MouseRegisters.AX", registers.AX},
                       {"MouseRegisters.BX", registers.BX},
                       {"MouseRegisters.CX", registers.CX},
                       {"MouseRegisters.DX", registers.DX},
                       {"FileName", state.Documents.FileName},
                   });
  return variables;
}

}  // namespace pagedit
