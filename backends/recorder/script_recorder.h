// Writes what the program saw in a window as a script that replays it: the mouse, the buttons
// and the key bytes, each at the hand-back point (a poll point, or the end of a wait) where the
// program took it in. Replaying the script on the virtual clock reaches the same page.
#pragma once

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include "pc/device.h"
#include "pc/editor_commands.h"
#include "pc/mouse_driver.h"

namespace pagedit {

class ScriptRecorder {
 public:
  // Returns nullptr and a reason when the file cannot be created.
  static std::unique_ptr<ScriptRecorder> Create(const std::string& path, std::string& error);
  ~ScriptRecorder();  // the passes up to the end of the program

  void PollPointReached(long long clock);
  // Input is about to be taken in here; clock is the program's own, the sum of its waits.
  void InputArrives(HandBackPoint point, long long clock);
  void MouseMoved(int x, int y);
  void ButtonPressed(MouseButton button);
  void ButtonReleased(MouseButton button);
  void KeysTyped(std::string_view bytes);
  void BreakPressed();
  void EditorCommandGiven(const EditorCommand& command);

 private:
  explicit ScriptRecorder(std::ofstream file) : file_(std::move(file)) {}
  void Line(const std::string& text);

  std::ofstream file_;
  bool loop_started_ = false;
  long long poll_points_since_ = 0;
  long long clock_at_last_ = 0;
  int mouse_x_ = -1, mouse_y_ = -1;
};

// The key bytes as the script's key command writes them.
std::string KeyCommand(std::string_view bytes);

}  // namespace pagedit
