#include "backends/recorder/script_recorder.h"

#include <cerrno>
#include <cstring>

#include "backends/recorder/quoted_text.h"

namespace pagedit {
namespace {

const char* ButtonName(MouseButton button) {
  switch (button) {
    case MouseButton::Left: return "left";
    case MouseButton::Right: return "right";
    case MouseButton::Middle: return "middle";
  }
  return "left";
}

}  // namespace

std::string KeyCommand(std::string_view bytes) {
  std::string command = "key";
  for (unsigned char byte : bytes) {
    // Printable ASCII stands for itself, except the comment sign; everything else by number.
    if (byte > ' ' && byte < 127 && byte != '#')
      command += std::string(" ") + static_cast<char>(byte);
    else
      command += " #" + std::to_string(byte);
  }
  return command;
}

std::unique_ptr<ScriptRecorder> ScriptRecorder::Create(const std::string& path,
                                                       std::string& error) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file) {
    error = path + ": " + std::strerror(errno);
    return nullptr;
  }
  auto recorder = std::unique_ptr<ScriptRecorder>(new ScriptRecorder(std::move(file)));
  recorder->Line("# A session recorded by pagedit; replay it with pagedit --script.");
  return recorder;
}

// The program ended somewhere in the pass after the last poll point: that pass runs too.
ScriptRecorder::~ScriptRecorder() {
  if (loop_started_) Line("passes " + std::to_string(poll_points_since_ + 1));
}

// Each line goes out at once, so a session that ends abruptly is still on the disk.
void ScriptRecorder::Line(const std::string& text) {
  file_ << text << '\n';
  file_.flush();
}

void ScriptRecorder::PollPointReached(long long clock) {
  if (loop_started_) {
    ++poll_points_since_;
    return;
  }
  // The script's first commands run at the first poll point itself.
  loop_started_ = true;
  clock_at_last_ = clock;
}

void ScriptRecorder::InputArrives(HandBackPoint point, long long clock) {
  if (point == HandBackPoint::PollPoint) {
    if (poll_points_since_ > 0) Line("passes " + std::to_string(poll_points_since_));
  } else {
    Line("wait " + std::to_string(clock - clock_at_last_));
  }
  poll_points_since_ = 0;
  clock_at_last_ = clock;
}

void ScriptRecorder::MouseMoved(int x, int y) {
  if (x == mouse_x_ && y == mouse_y_) return;
  mouse_x_ = x;
  mouse_y_ = y;
  Line("mouse " + std::to_string(x) + " " + std::to_string(y));
}

void ScriptRecorder::ButtonPressed(MouseButton button) {
  Line(std::string("press ") + ButtonName(button));
}
void ScriptRecorder::ButtonReleased(MouseButton button) {
  Line(std::string("release ") + ButtonName(button));
}
void ScriptRecorder::KeysTyped(std::string_view bytes) { Line(KeyCommand(bytes)); }
void ScriptRecorder::BreakPressed() { Line("break"); }

void ScriptRecorder::EditorCommandGiven(const EditorCommand& command) {
  switch (command.Kind) {
    case EditorCommandKind::Undo: Line("undo"); break;
    case EditorCommandKind::Redo: Line("redo"); break;
    case EditorCommandKind::FocusGained: Line("focus"); break;
    case EditorCommandKind::DropFile: Line("drop " + command.Path); break;
    // The clipboard is the system's: what was pasted goes into the script itself.
    case EditorCommandKind::CopyText: Line("copy-text"); break;
    case EditorCommandKind::PasteText: Line("paste-text " + QuotedText(command.Text)); break;
  }
}

}  // namespace pagedit
