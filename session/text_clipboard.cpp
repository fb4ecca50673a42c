#include "session/text_clipboard.h"

#include "loop/pasted_text.h"
#include "session/page_view.h"
#include "text/page_text.h"

namespace pagedit {

std::string CopiedText(const EditorState& state, std::span<const std::uint8_t> page_rows) {
  return state.Block.BlockImage.empty() ? PageText(page_rows) : BlockText(state.Block.BlockImage);
}

// The message of what could not be typed goes on the title strip, where the Pointer may be.
void PasteTextAtCursor(EditorState& state, const std::string& utf8) {
  ChangeUnderPointer(state, [&] { PasteText(state, utf8); });
}

}  // namespace pagedit
