// Text pasted at the text cursor: typed key by key as the loop takes keys, beside the keyboard's
// own 15 keys. Line breaks become Enter and tabs Tab; a character that no key types as its glyph
// (none in code page 437, a control character, a code the key table takes for a command) is
// left out, and how many were is said in the title strip.
#pragma once

#include <string>
#include <string_view>

#include "editor/editor_state.h"

namespace pagedit {

struct PastedKeys {
  std::string Bytes;  // code page 437 key bytes
  int LeftOut = 0;    // characters, and bytes that are not UTF-8
};

PastedKeys KeysOfPastedText(std::string_view utf8);
// "A vágólap N karakterét nem lehet begépelni!", code page 437 bytes.
std::string LeftOutMessage(int left_out);
// Between passes, with the Pointer off the page: the message is drawn over it.
void PasteText(EditorState& state, std::string_view utf8);

}  // namespace pagedit
