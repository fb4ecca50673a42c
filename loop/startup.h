// Start-up and the end of the program: RunEditor gives the state its first values, draws the
// frame and runs the main loop until the program ends, and returns the exit code.
#pragma once

#include <string>
#include <string_view>

#include "editor/editor_state.h"

namespace pagedit {

// The pointer picture's own name, which also gives the 16 colours.
constexpr std::string_view PointerPictureName = "wk2.bmp";

struct StartupOptions {
  // The pointer picture as the reader is to open it: a file name in code page 437 bytes.
  std::string SpriteFile{PointerPictureName};
};

// The start-up alone: false when the graphics surface cannot start.
bool StartUp(EditorState& state, const StartupOptions& options);

int RunEditor(EditorState& state, const StartupOptions& options);

}  // namespace pagedit
