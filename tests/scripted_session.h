// An editor with the session around it, run from a script as `pagedit --script` runs it, the
// pointer picture from beside the program unless another is given.
#pragma once

#include <string>
#include <utility>

#include "backends/script/script_device.h"
#include "drawing/paint_tools.h"
#include "session/editing_session.h"

namespace pagedit {

struct ScriptedSession {
  explicit ScriptedSession(Script script, SessionOptions options = {})
      : device(screen, std::move(script)),
        state(screen, device, PaintToolsInCycle),
        session(state, std::move(options)) {}
  int Run() {
    StartupOptions startup;
    startup.SpriteFile = sprite_file;
    return RunEditingSession(session, startup);
  }

  std::string sprite_file = PAGEDIT_ASSETS_DIR "/wk2.bmp";
  Surface screen;
  ScriptDevice device;
  EditorState state;
  EditingSession session;
};

}  // namespace pagedit
