// A random editing session as a script: the mouse on and off the page, every button, every
// key byte, the toolbar, big brushes, blocks copied and pasted near the edges.
#pragma once

#include <string>

#include "tests/soak/soak_random.h"

namespace pagedit::soak {

struct SessionScript {
  std::string Text;
  bool SendsBreak = false;  // then exit code 255 is an expected end
};

SessionScript WriteSessionScript(SoakRandom& random);

}  // namespace pagedit::soak
