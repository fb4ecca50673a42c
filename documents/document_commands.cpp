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
#include "host/file_identity.h"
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

std::string_view DefaultNameOf(std::string_view extension) {
  return extension == ".rpg" ? DefaultRpgName : DefaultPageName;
}

bool SavePageFile(EditorState& state, const std::string& host_name, std::string_view shown_name) {
  ErasePointer(state);
  DrawShownGrids(state);
  ClearBorder(state.screen, state.screen.getbkcolor(), SaveBorder);
  const bool saved = SaveScreen(state.screen, host_name);
  DrawFrame(state);
  DrawShownGrids(state);
  if (!saved) ShowTitleMessage(state, NotWrittenFileMessage(shown_name));
  return saved;
}

// The bound file may be written over unless another program changed it since, and the user
// has not yet been told so about the file as it stands now.
bool MayWriteOver(EditorState& state, const std::string& host_name) {
  auto& bound = state.Documents.Bound;
  if (!bound || bound->File.HostName != host_name) return true;
  if (CheckKnownFile(bound->File) != KnownFileState::Changed) return true;
  const auto offered = state.Documents.OverwriteOffered;
  return offered && offered == IdentityOf(host_name);
}

}  // namespace

// A refused file draws nothing, so L RPG's border stays too.
PageLoad LoadPage(EditorState& state, const std::string& name, std::string_view shown_name,
                  bool clear_border) {
  ErasePointer(state);
  FileSource source(name);
  if (!source.Opened()) return PageLoad::Missing;
  const bool loaded = LoadScreen(state.screen, source);
  if (loaded && clear_border) ClearBorder(state.screen, BLACK, LoadBorder);
  DrawFrame(state);
  if (!loaded) ShowDamagedMessage(state, shown_name);
  return loaded ? PageLoad::Drawn : PageLoad::Damaged;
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

const DocumentsRecord::BoundFile* BoundUnder(const DocumentsRecord& documents,
                                             const std::string& file_name) {
  const auto& bound = documents.Bound;
  if (!bound) return nullptr;
  const std::string_view name =
      file_name.empty() ? DefaultNameOf(bound->Extension) : std::string_view(file_name);
  return bound->Name == name ? &*bound : nullptr;
}

std::string PageFile(const DocumentsRecord& documents, std::string_view extension) {
  const auto* bound = BoundUnder(documents, documents.FileName);
  if (bound && bound->Extension == extension) return bound->File.HostName;
  const std::string_view name =
      documents.FileName.empty() ? DefaultNameOf(extension) : std::string_view(documents.FileName);
  return NamedFile(std::string(name) + std::string(extension));
}

void BindPage(DocumentsRecord& documents, std::string_view extension, KnownFile file) {
  documents.Bound = DocumentsRecord::BoundFile{
      documents.FileName.empty() ? std::string(DefaultNameOf(extension)) : documents.FileName,
      std::string(extension), std::move(file)};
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

namespace {

// The file the name finds is the one the page is bound to from now on, if it drew.
bool LoadNamedPage(EditorState& state, std::string_view extension, bool clear_border) {
  const std::string name = state.Documents.FileName + std::string(extension);
  const std::string host_name = PageFile(state.Documents, extension);
  const PageLoad load = LoadPage(state, host_name, name, clear_border);
  if (load == PageLoad::Drawn) BindPage(state.Documents, extension, KnowFile(host_name));
  return load != PageLoad::Missing;
}

}  // namespace

bool LoadVrn(EditorState& state) {
  UseDefaultName(state, DefaultPageName);
  return LoadNamedPage(state, ".vrn", false);
}

bool LoadRpg(EditorState& state) {
  UseDefaultName(state, DefaultRpgName);
  return LoadNamedPage(state, ".rpg", true);
}

// The border is painted in the background number first, so the frame, the toolbar and the
// grid lines are not stored.
bool SavePage(EditorState& state, const std::string& name) {
  return SavePageFile(state, NamedFile(name), name);
}

// Another program (or a second editor) wrote the bound file since this page was loaded or saved:
// the first SAVE VRN says so and writes nothing, the next one while the message shows writes
// over it. A file that is gone is written again without asking: nothing of anyone is lost.
void SaveVrn(EditorState& state) {
  UseDefaultName(state, DefaultPageName);
  const std::string name = state.Documents.FileName + ".vrn";
  const std::string host_name = PageFile(state.Documents, ".vrn");
  if (!MayWriteOver(state, host_name)) {
    state.Documents.OverwriteOffered = IdentityOf(host_name);
    ErasePointer(state);
    ShowTitleMessage(state, ChangedOnDiskMessage());
    return;
  }
  if (!SavePageFile(state, host_name, name)) return;
  ++state.Documents.PagesSaved;
  // The bytes are not hashed as they are written, to keep a save as fast as the disk: the
  // session, which reads the file back, tells the bound file when its identity moves alone.
  BindPage(state.Documents, ".vrn", {host_name, IdentityOf(host_name), std::nullopt});
}

}  // namespace pagedit
