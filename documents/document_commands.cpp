// None of the commands draws the Pointer again: NEW's clearing and the frame of the others
// have wiped it, and the next loop head or mouse move brings it back.
#include "documents/document_commands.h"

#include <unistd.h>

#include "documents/host_files.h"
#include "documents/screen_file.h"
#include "drawing/colours.h"
#include "shell/frame.h"
#include "shell/pointer.h"

namespace pagedit {
namespace {

// Code page 437 bytes, in the form of the picture reader's messages.
constexpr std::string_view FileMessageStart = "A(z) ";
constexpr std::string_view NotWrittenEnd = " nev\x96 f\xA0jl nem \xA1rhat\xA2!";
constexpr std::string_view DamagedEnd = " nev\x96 f\xA0jl s\x82r\x81lt!";

// The message takes the place of the title until the next frame redraw.
constexpr int MessageX = 28, MessageY = 7;
constexpr std::size_t MessageLength = (615 - MessageX + 1) / 8;

void ShowFileMessage(EditorState& state, std::string_view name, std::string_view end) {
  Surface& screen = state.screen;
  const std::string message = std::string(FileMessageStart) + std::string(name) + std::string(end);
  screen.setfillstyle(SOLID_FILL, 4);
  screen.bar(25, 5, 615, 15);
  screen.setcolor(15);
  screen.outtextxy(MessageX, MessageY, std::string_view(message).substr(0, MessageLength));
}

void UseDefaultName(EditorState& state, std::string_view default_name) {
  if (state.FileName.empty()) state.FileName = default_name;
}

void SendCursorHome(EditorState& state) {
  state.TextCursor.LineStartX = static_cast<std::int16_t>(state.LeftMargin + 5);
  state.TextCursor.Y = 33;
  state.TextCursor.Column = 0;
  state.TextCursor.X = state.TextCursor.LineStartX;
  state.ColumnLimit = 78;
}

}  // namespace

// A refused file draws nothing, so L RPG's border stays too.
bool LoadPage(EditorState& state, const std::string& name, bool clear_border) {
  ErasePointer(state);
  if (!FileExists(name)) return false;
  const bool loaded = LoadScreen(state.screen, name);
  if (loaded && clear_border) ClearBorder(state.screen, 0, LoadBorder);
  DrawFrame(state);
  if (!loaded) ShowFileMessage(state, name, DamagedEnd);
  return true;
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
  state.FileName.clear();
  state.LeftMargin = 8;
  state.RightMargin = 624;
  DrawFrame(state);
  SendCursorHome(state);
  state.HorizontalGridState = 2;
  state.VerticalGridState = 2;
}

bool LoadVrn(EditorState& state) {
  UseDefaultName(state, "vrn");
  return LoadPage(state, state.FileName + ".vrn", false);
}

bool LoadRpg(EditorState& state) {
  UseDefaultName(state, "mok");
  return LoadPage(state, state.FileName + ".rpg", true);
}

// The border is painted in the background number first, so the frame, the toolbar and the
// grid lines are not stored.
bool SavePage(EditorState& state, const std::string& name) {
  ErasePointer(state);
  DrawShownGrids(state);
  ClearBorder(state.screen, state.screen.getbkcolor(), SaveBorder);
  const bool saved = SaveScreen(state.screen, name);
  DrawFrame(state);
  DrawShownGrids(state);
  if (!saved) ShowFileMessage(state, name, NotWrittenEnd);
  return saved;
}

void SaveVrn(EditorState& state) {
  UseDefaultName(state, "vrn");
  SavePage(state, state.FileName + ".vrn");
}

}  // namespace pagedit
