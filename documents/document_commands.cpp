// None of the commands draws the Pointer again: NEW's clearing and the frame of the others
// have wiped it, and the next loop head or mouse move brings it back.
#include "documents/document_commands.h"

#include <unistd.h>

#include "editor/frame.h"
#include "editor/grid_lines.h"
#include "editor/home_values.h"
#include "editor/pointer.h"
#include "host/host_file_name.h"
#include "host/host_files.h"
#include "formats/bmp_reader.h"
#include "formats/screen_file.h"

namespace pagedit {
namespace {

// Code page 437 bytes, in the form of the picture reader's messages.
constexpr std::string_view NotWrittenEnd = " nev\x96 f\xA0jl nem \xA1rhat\xA2!";
constexpr std::string_view DamagedEnd = " nev\x96 f\xA0jl s\x82r\x81lt!";

constexpr int MessageX = 28, MessageY = 7;
constexpr std::size_t MessageLength = (615 - MessageX + 1) / 8;

void ShowFileMessage(EditorState& state, std::string_view name, std::string_view end) {
  ShowTitleMessage(state, FileMessage(name, end));
}

void UseDefaultName(EditorState& state, std::string_view default_name) {
  if (state.FileName.empty()) state.FileName = default_name;
}

void SendCursorHome(EditorState& state) {
  state.TextCursor.LineStartX = static_cast<std::int16_t>(state.LeftMargin + LineIndent);
  state.TextCursor.Y = FirstRowY;
  state.TextCursor.Column = 0;
  state.TextCursor.X = state.TextCursor.LineStartX;
  state.ColumnLimit = HomeColumnLimit;
}

}  // namespace

// A refused file draws nothing, so L RPG's border stays too.
bool LoadPage(EditorState& state, const std::string& name, std::string_view shown_name, bool clear_border) {
  ErasePointer(state);
  FileSource source(name);
  if (!source.Opened()) return false;
  const bool loaded = LoadScreen(state.screen, source);
  if (loaded && clear_border) ClearBorder(state.screen, BLACK, LoadBorder);
  DrawFrame(state);
  if (!loaded) ShowDamagedMessage(state, shown_name);
  return true;
}

std::string DamagedFileMessage(std::string_view shown_name) { return FileMessage(shown_name, DamagedEnd); }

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

std::string NamedFile(std::string_view cp437_name) { return HostFileName(cp437_name).value_or(std::string()); }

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
  state.LeftMargin = HomeLeftMargin;
  state.RightMargin = HomeRightMargin;
  DrawFrame(state);
  SendCursorHome(state);
  state.HorizontalGridState = GridHidden;
  state.VerticalGridState = GridHidden;
}

bool LoadVrn(EditorState& state) {
  UseDefaultName(state, "vrn");
  const std::string name = state.FileName + ".vrn";
  return LoadPage(state, NamedFile(name), name, false);
}

bool LoadRpg(EditorState& state) {
  UseDefaultName(state, "mok");
  const std::string name = state.FileName + ".rpg";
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
  if (!saved) ShowFileMessage(state, name, NotWrittenEnd);
  return saved;
}

void SaveVrn(EditorState& state) {
  UseDefaultName(state, "vrn");
  if (SavePage(state, state.FileName + ".vrn")) ++state.PagesSaved;
}

}  // namespace pagedit
