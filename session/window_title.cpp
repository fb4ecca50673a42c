/*
 * Builds the title text from the editor state, and a record of the values behind it. Both titles
 * begin with SavedFileName; WindowTitle goes on with tool and colour. TitleContentOf takes the
 * record, which Shows compares with a later state.
 */
#include "session/window_title.h"

#include <filesystem>

#include "documents/document_commands.h"
#include "editor/paint_tool.h"
#include "pc/cp437.h"
#include "session/saved_page.h"

namespace pagedit {
namespace {

const char* ToolName(const EditorState& state) {
  // Tested first, since the paint tool's name would otherwise appear while a picture is being
  // stamped.
  if (state.Documents.PictureMode == PictureStamping) return "picture";
  return CurrentPaintTool(state).Name;
}

// The file SAVE VRN saves to, as the folder names it: LEVEL.VRN for NAME: level, főoldal.vrn
// for the page opened from it.
std::string SavedFileName(const EditorState& state) {
  const std::string found = PageFile(state.Documents, ".vrn");
  // With no file found the name comes from the state, so it is converted from code page 437 to the
  // title's UTF-8.
  if (found.empty())
    return Cp437ToUtf8(std::string(NameSavedUnder(state.Documents.FileName)) + ".vrn");
  return std::filesystem::path(found).filename().string();
}

}  // namespace

std::string WindowTitle(const EditorState& state, bool modified) {
  return SavedFileName(state) + (modified ? " \u2022 modified" : "") + " \u2014 " +
         ToolName(state) + ", colour " + std::to_string(ColourAsDrawn(state.Colours.DrawColour)) +
         " \u2014 pagedit";
}

bool TitleContent::Shows(const EditorState& state, bool modified, bool kept_note) const {
  return KeptNote == kept_note && Modified == modified &&
         PictureMode == state.Documents.PictureMode && ToolMode == state.Paint.ToolMode &&
         DrawColour == state.Colours.DrawColour && FileName == state.Documents.FileName;
}

TitleContent TitleContentOf(const EditorState& state, bool modified, bool kept_note) {
  // The values follow the order of TitleContent's fields; a field moved there must move here too.
  return {state.Documents.FileName, modified, state.Documents.PictureMode, state.Paint.ToolMode,
          state.Colours.DrawColour, kept_note};
}

std::string KeptPageTitle(const EditorState& state, bool modified) {
  return SavedFileName(state) + (modified ? " \u2022 modified" : "") +
         " \u2014 an unsaved page was kept: pagedit --recover opens it \u2014 pagedit";
}

}  // namespace pagedit
