// A started editor for the benchmarks, driven by the script player with a script that never
// ends, so that passes can run as long as a benchmark wants. The waits return at once on the
// virtual clock, so what is measured is the editor's own work.
#pragma once

#include <string>

#include "backends/script/script_device.h"
#include "drawing/paint_tools.h"
#include "loop/main_loop.h"
#include "loop/startup.h"

namespace pagedit {

struct BenchEditor {
  BenchEditor()
      : device(screen, *ParseScript("passes 2000000000\n", "bench", error)),
        state(screen, device, PaintToolsInCycle) {
    StartupOptions options;
    options.SpriteFile = PAGEDIT_ASSETS_DIR "/wk2.bmp";
    StartUp(state, options);
    RunLoopHead(state);
  }
  void MouseTo(int x, int y) { device.Mouse().MoveTo(x, y); }
  PassEnd Pass() {
    device.AtPollPoint();
    return RunPass(state);
  }

  std::string error;
  Surface screen;
  ScriptDevice device;
  EditorState state;
};

}  // namespace pagedit
