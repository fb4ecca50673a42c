// One click of the BMP button, one stamp: a stamp with an existing file turns picture mode
// off, a missing file leaves it on so that the next click tries again.
#include "documents/picture_stamp.h"

#include <optional>
#include <string>

#include "documents/decoded_pictures.h"
#include "documents/document_commands.h"
#include "editor/frame.h"
#include "editor/grid_lines.h"
#include "editor/messages.h"
#include "editor/pointer.h"
#include "formats/bmp_reader.h"
#include "host/host_file_name.h"

namespace pagedit {

void ClickPictureButton(EditorState& state) {
  ++state.Documents.PictureButtonCount;
  state.screen.setwritemode(COPY_PUT);
  ErasePointer(state);
  if (state.Documents.PictureButtonCount == 1) {
    state.Documents.PictureMode = PictureStamping;
    DrawToolbarButton(state.screen, PictureButton, PictureButtonLook(PictureStamping));
  }
  if (state.Documents.PictureButtonCount == 2) {
    state.Documents.PictureButtonCount = 0;
    state.Documents.PictureMode = PictureOff;
    DrawToolbarButton(state.screen, PictureButton, PictureButtonLook(PictureOff));
  }
  DrawPointer(state);
}

// The picture lands wherever the Pointer's corner is, over the frame too; the border is then
// cleared in the background number, which is 0 after a drawn picture. A picture that is missing
// or refused says so in the title strip, once the border and the frame are drawn again, so the
// message stays until the next frame redraw as a failed save's does.
bool StampPicture(EditorState& state) {
  ErasePointer(state);
  const bool dropped = !state.Documents.DroppedPicture.empty();
  const std::string shown_name =
      dropped ? ShownFileName(state.Documents.DroppedPicture) : state.Documents.FileName + ".bmp";
  const std::string name = dropped ? state.Documents.DroppedPicture : NamedFile(shown_name);
  // A held button would otherwise open the file, take the grid lines off and on and draw the
  // message again in every pass, with nothing new to show.
  if (name == state.Documents.PictureMissingInPress) return false;
  DrawShownGrids(state);
  FileSource source(name);
  if (!source.Opened()) {
    DrawShownGrids(state);
    ShowTitleMessage(state, MissingFileMessage(shown_name));
    state.Documents.PictureMissingInPress = name;
    return false;
  }
  // Both readers put the picture's top-left pixel one row below the Pointer's corner.
  std::optional<std::string> refusal;
  if (dropped && DecodesPicture(state, name))
    refusal = DrawDecodedPicture(state, name, shown_name, state.Pointer.PointerX,
                                 state.Pointer.PointerY + 1);
  else if (const std::optional<BmpRefusal> bmp_refusal = DrawBmpOrRefuse(
               state.screen, source, state.Pointer.PointerX, state.Pointer.PointerY))
    refusal = PictureRefusalMessage(*bmp_refusal);
  ClearBorder(state.screen, state.screen.getbkcolor(), LoadBorder);
  DrawShownGrids(state);
  state.Documents.PictureMode = PictureOff;
  state.Documents.PictureButtonCount = 0;
  state.Documents.DroppedPicture.clear();
  DrawFrame(state);
  if (refusal) ShowTitleMessage(state, *refusal);
  DrawPointer(state);
  return true;
}

void EndPicturePress(EditorState& state) { state.Documents.PictureMissingInPress.clear(); }

}  // namespace pagedit
