// A random editing session as a script: the mouse on and off the page, every button, every
// key byte, the toolbar, big brushes, blocks copied and pasted near the edges, background
// keys, undo and redo, dropped files and runs of steps longer than the history keeps.
#pragma once

#include <string>

#include "tests/soak/outside_acts.h"
#include "tests/soak/soak_random.h"

namespace pagedit::soak {

struct SessionScript {
  std::string Text;
  bool SendsBreak = false;       // then exit code 255 is an expected end
  std::vector<OutsideAct> Acts;  // in the order of the script's awaits
};

// Free: the session may end by Esc or Ctrl+Break anywhere, and its last command is a wait.
// Settled: it never ends by itself; its last command is a pass with the buttons up, the NAME:
// field closed and the mouse on the canvas, so that whatever follows acts on a quiet page.
// Settled sessions are acted on from outside now and then, between two actions (Acts).
enum class SessionEnd { Free, Settled };

SessionScript WriteSessionScript(SoakRandom& random, SessionEnd end = SessionEnd::Free);

}  // namespace pagedit::soak
