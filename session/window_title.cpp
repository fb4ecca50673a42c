#include "session/window_title.h"

#include "platform/cp437.h"

namespace pagedit {
namespace {

const char* ToolName(const EditorState& state) {
  if (state.PictureMode == PictureStamping) return "picture";
  switch (state.ToolMode) {
    case RoundBrush: return "round brush";
    case SquareBrush: return "square brush";
    case LineTool: return "line";
    case RectangleTool: return "rectangle";
    case EllipseTool: return "ellipse";
    default: return "text";
  }
}

}  // namespace

// SAVE VRN's name: the default one while none is given.
std::string WindowTitle(const EditorState& state, bool modified) {
  const std::string name = Cp437ToUtf8(state.FileName.empty() ? std::string("vrn") : state.FileName) + ".vrn";
  return name + (modified ? " \u2022 modified" : "") + " \u2014 " + ToolName(state) + ", colour " +
         std::to_string(ColourAsDrawn(state.DrawColour)) + " \u2014 pagedit";
}

std::string KeptPageTitle() {
  return "an unsaved page was kept: pagedit --recover opens it \u2014 pagedit";
}

}  // namespace pagedit
