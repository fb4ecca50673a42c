/*
 * Builds the window's title text and tells when it is out of date. TitleContentOf records the
 * state the title depends on, and Shows compares that record with the present state. A new value
 * in the title must go into both, or its change goes unnoticed.
 */
#include "session/window_title.h"

#include "documents/document_commands.h"
#include "editor/paint_tool.h"
#include "pc/cp437.h"
#include "session/saved_page.h"

namespace pagedit {
namespace {

const char* ToolName(const EditorState& state) {
  if (state.Documents.PictureMode == PictureStamping) return "picture";
  return CurrentPaintTool(state).Name;
}

// The file SAVE VRN saves to, as the folder names it: LEVEL.VRN for NAME: level.
std::string SavedFileName(const EditorState& state) {
  const std::string name = std::string(NameSavedUnder(state.Documents.FileName)) + ".vrn";
  const std::string found = NamedFile(name);
  // An empty answer falls back to the name built above, converted because it is in code page 437.
  return found.empty() ? Cp437ToUtf8(name) : found;
}

}  // namespace

std::string WindowTitle(const EditorState& state, bool modified) {
  const std::string name = SavedFileName(state);
  return name + (modified ? " \u2022 modified" : "") + " \u2014 " + ToolName(state) + ", colour " +
         std::to_string(ColourAsDrawn(state.Colours.DrawColour)) + " \u2014 pagedit";
}

bool TitleContent::Shows(const EditorState& state, bool modified, bool kept_note) const {
  // File names are compared as held, so going from no name to the default one also counts as a
  // change.
  return KeptNote == kept_note && Modified == modified &&
         PictureMode == state.Documents.PictureMode && ToolMode == state.Paint.ToolMode &&
         DrawColour == state.Colours.DrawColour && FileName == state.Documents.FileName;
}

TitleContent TitleContentOf(const EditorState& state, bool modified, bool kept_note) {
  return {state.Documents.FileName, modified, state.Documents.PictureMode, state.Paint.ToolMode,
          state.Colours.DrawColour, kept_note};
}

std::string KeptPageTitle() {
  return "an unsaved page was kept: pagedit --recover opens it \u2014 pagedit";
}

}  // namespace pagedit
