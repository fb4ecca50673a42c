#include "session/dropped_files.h"

#include <optional>

#include "documents/decoded_pictures.h"
#include "documents/document_commands.h"
#include "documents/picture_stamp.h"
#include "editor/messages.h"
#include "formats/bmp_reader.h"
#include "host/host_file_name.h"
#include "session/page_view.h"

namespace pagedit {
namespace {

// The message for a picture that cannot be stamped: missing, or refused by its header. Nothing
// for one that can.
std::optional<std::string> PictureRefusal(const std::string& host_path, std::string_view shown) {
  FileSource source(host_path);
  if (!source.Opened()) return MissingFileMessage(shown);
  ParsedBmp parsed = ParseBmp(source);
  if (!parsed.Picture) return PictureRefusalMessage(parsed.Refusal);
  return std::nullopt;
}

void DrawDroppedFile(EditorState& state, const std::string& host_path) {
  const std::string shown = ShownFileName(host_path);
  const std::string extension = LowerExtension(host_path);
  if (extension == ".vrn" || extension == ".rpg") {
    if (LoadPage(state, host_path, shown, extension == ".rpg") == PageLoad::Missing)
      ShowDamagedMessage(state, shown);
    return;
  }
  if (extension != ".bmp" && !NamesDecodedPicture(state, host_path)) {
    ShowDamagedMessage(state, shown);
    return;
  }
  const std::optional<std::string> refusal = DecodesPicture(state, host_path)
                                                 ? DecodedPictureRefusal(host_path, shown)
                                                 : PictureRefusal(host_path, shown);
  if (refusal) {
    ShowTitleMessage(state, *refusal);
    return;
  }
  state.Documents.DroppedPicture = host_path;
  if (state.Documents.PictureMode != PictureStamping) ClickPictureButton(state);
}

}  // namespace

// A drop comes between passes, wherever the Pointer stands: it is taken off first and drawn
// again over the new page, so that its saved background is never the page before the drop.
void DropFile(EditorState& state, const std::string& host_path) {
  ChangeUnderPointer(state, [&] { DrawDroppedFile(state, host_path); });
}

}  // namespace pagedit
