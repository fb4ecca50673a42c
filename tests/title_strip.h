// The check that the title strip shows a message: the strip is compared with one drawn with it.
#pragma once

#include <cstring>
#include <string_view>

#include "documents/document_commands.h"
#include "editor/frame.h"

namespace pagedit {

// Exactly this message (code page 437 bytes), or no message at all when it is empty; the screen
// is left as it was.
inline bool TitleShows(EditorState& state, std::string_view message) {
  Surface& screen = state.screen;
  const Surface shown = screen;
  if (message.empty())
    DrawFrame(state);
  else
    ShowTitleMessage(state, message);
  bool same = true;
  for (int y = 0; y < 20; ++y)
    same = same && std::memcmp(screen.Row(y), shown.Row(y), ScreenWidth) == 0;
  screen = shown;
  return same;
}

}  // namespace pagedit
