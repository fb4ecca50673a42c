// None of the commands draws the Pointer again: NEW's clearing and the frame of the others
// have wiped it, and the next loop head or mouse move brings it back.
#include "documents/document_commands.h"

#include <unistd.h>

#include "editor/frame.h"
#include "editor/grid_lines.h"
#include "editor/home_values.h"
#include "editor/messages.h"
#include "editor/pointer.h"
#include "editor/text_lines.h"
#include "formats/byte_source.h"
#include "formats/screen_file.h"
#include "host/found_file_name.h"
#include "host/host_file_name.h"
#include "host/host_files.h"

namespace pagedit {
namespace {

constexpr int MessageX = 28, MessageY = 7;
constexpr std::size_t MessageLength = (615 - MessageX + 1) / 8;

void UseDefaultName(EditorState& state, std::string_view default_name) {
  if (state.Documents.FileName.empty()) state.Documents.FileName = default_name;
}

}  // namespace

// A refused file draws nothing, so L RPG's border stays too.
bool LoadPage(EditorState& state, const std::string& name, std::string_view shown_name,
              bool clear_border) {
  ErasePointer(state);
  FileSource source(name);
  if (!source.Opened()) return false;
  const bool loaded = LoadScreen(state.screen, source);
  if (loaded && clear_border) ClearBorder(state.screen, BLACK, LoadBorder);
  DrawFrame(state);
  if (!loaded) ShowDamagedMessage(state, shown_name);
  return true;
}

void ShowDamagedMessage(EditorState& state, std::string_view shown_name) {
  ShowTitleMessage(state, DamagedFileMessage(shown_name));
}

// The message takes the place of the title until the next frame redraw.
void ShowTitleMessage(EditorState& state, std::string_view message) {
  Surface& screen = state.screen;
  screen.setfillstyle(SOLID_FILL, RED);
  screen.bar(25, 5, 615, 15);
  screen.setcolor(WHITE);
  screen.outtextxy(MessageX, MessageY, message.substr(0, MessageLength));
}

std::string NamedFile(std::string_view cp437_name) {
  return FoundFileName(HostFileName(cp437_name).value_or(std::string()));
}

bool FileExists(std::string_view name) {
  const int descriptor = OpenForReading(name);
  if (descriptor < 0) return false;
  close(descriptor);
  return true;
}

// The clearing has taken the grid lines with it.
void NewPage(EditorState& state) {
  state.screen.cleardevice();
  state.Documents.FileName.clear();
  state.Text.LeftMargin = HomeLeftMargin;
  state.Text.RightMargin = HomeRightMargin;
  DrawFrame(state);
  SendCursorHome(state);
  state.Colours.HorizontalGridState = GridHidden;
  state.Colours.VerticalGridState = GridHidden;
}

bool LoadVrn(EditorState& state) {
  UseDefaultName(state, DefaultPageName);
  const std::string name = state.Documents.FileName + ".vrn";
  return LoadPage(state, NamedFile(name), name, false);
}

bool LoadRpg(EditorState& state) {
  UseDefaultName(state, DefaultRpgName);
  const std::string name = state.Documents.FileName + ".rpg";
  return LoadPage(state, NamedFile(name), name, true);
}

// The border is painted in the background number first, so the frame, the toolbar and the
// grid lines are not stored.
bool SavePage(EditorState& state, const std::string& name) {
  ErasePointer(state);
  DrawShownGrids(state);
  ClearBorder(state.screen, state.screen.getbkcolor(), SaveBorder);
  const bool saved = SaveScreen(state.screen, NamedFile(name));
  DrawFrame(state);
  DrawShownGrids(state);
  if (!saved) ShowTitleMessage(state, NotWrittenFileMessage(name));
  return saved;
}

void SaveVrn(EditorState& state) {
  UseDefaultName(state, DefaultPageName);
  if (SavePage(state, state.Documents.FileName + ".vrn")) ++state.Documents.PagesSaved;
}

}  // namespace pagedit
