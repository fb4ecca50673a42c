#include "loop/state_listing.h"

#include <string>

namespace pagedit {
namespace {

struct NumberField {
  const char* Name;
  std::int16_t EditorState::*Field;
};

constexpr NumberField NumberFields[] = {
    {"PointerX", &EditorState::PointerX},
    {"PointerY", &EditorState::PointerY},
    {"CanvasState", &EditorState::CanvasState},
    {"RpgButtonState", &EditorState::RpgButtonState},
    {"FlowButtonState", &EditorState::FlowButtonState},
    {"PictureButtonState", &EditorState::PictureButtonState},
    {"LoadButtonState", &EditorState::LoadButtonState},
    {"SaveButtonState", &EditorState::SaveButtonState},
    {"NameFieldState", &EditorState::NameFieldState},
    {"PaintButtonState", &EditorState::PaintButtonState},
    {"NewButtonState", &EditorState::NewButtonState},
    {"TopStripState", &EditorState::TopStripState},
    {"BottomStripState", &EditorState::BottomStripState},
    {"ColumnLimit", &EditorState::ColumnLimit},
    {"InsertMode", &EditorState::InsertMode},
    {"LeftMargin", &EditorState::LeftMargin},
    {"RightMargin", &EditorState::RightMargin},
    {"MarginGuide", &EditorState::MarginGuide},
    {"FlowMode", &EditorState::FlowMode},
    {"FlowButtonCount", &EditorState::FlowButtonCount},
    {"ToolMode", &EditorState::ToolMode},
    {"PaintCycle", &EditorState::PaintCycle},
    {"BrushWidth", &EditorState::BrushWidth},
    {"BrushHeight", &EditorState::BrushHeight},
    {"DrawColour", &EditorState::DrawColour},
    {"GridColour", &EditorState::GridColour},
    {"BackgroundColour", &EditorState::BackgroundColour},
    {"HorizontalGridState", &EditorState::HorizontalGridState},
    {"VerticalGridState", &EditorState::VerticalGridState},
    {"PulseRadius", &EditorState::PulseRadius},
    {"PulseMax", &EditorState::PulseMax},
    {"PulseShrinking", &EditorState::PulseShrinking},
    {"AnchorX", &EditorState::AnchorX},
    {"AnchorY", &EditorState::AnchorY},
    {"AnchorTaken", &EditorState::AnchorTaken},
    {"RubberBand", &EditorState::RubberBand},
    {"EllipseRadiusX", &EditorState::EllipseRadiusX},
    {"EllipseRadiusY", &EditorState::EllipseRadiusY},
    {"PointerCellX", &EditorState::PointerCellX},
    {"PointerCellY", &EditorState::PointerCellY},
    {"SelectionStartX", &EditorState::SelectionStartX},
    {"SelectionStartY", &EditorState::SelectionStartY},
    {"PictureMode", &EditorState::PictureMode},
    {"PictureButtonCount", &EditorState::PictureButtonCount},
};

// An image buffer by its size, as a script checks it: "none", or width x height.
std::string ImageDescription(const ImageBuffer& image) {
  if (image.size() < 4) return "none";
  return std::to_string(image[0] | image[1] << 8) + "x" + std::to_string(image[2] | image[3] << 8);
}

}  // namespace

std::vector<StateVariable> ListStateVariables(const EditorState& state) {
  std::vector<StateVariable> variables;
  for (const NumberField& field : NumberFields) variables.push_back({field.Name, static_cast<long long>(state.*field.Field)});
  const TextCursorRecord& cursor = state.TextCursor;
  const MouseRegisterRecord& registers = state.MouseRegisters;
  variables.insert(variables.end(), {
      {"TextCursor.X", cursor.X},
      {"TextCursor.Y", cursor.Y},
      {"TextCursor.Column", cursor.Column},
      {"TextCursor.LineStartX", cursor.LineStartX},
      {"KeyCode", state.KeyCode},
      {"KeyHandled", state.KeyHandled ? 1 : 0},
      {"PointerImageSize", static_cast<long long>(state.PointerImageSize)},
      {"SelectionActive", state.SelectionActive ? 1 : 0},
      {"SelectionStarted", state.SelectionStarted ? 1 : 0},
      {"BlockSize", static_cast<long long>(state.BlockSize)},
      {"BlockImage", ImageDescription(state.BlockImage)},
      {"MouseRegisters.AX", registers.AX},
      {"MouseRegisters.BX", registers.BX},
      {"MouseRegisters.CX", registers.CX},
      {"MouseRegisters.DX", registers.DX},
      {"FileName", state.FileName},
  });
  return variables;
}

}  // namespace pagedit
