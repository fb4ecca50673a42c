// What the window asks of the program around the page, beside the keys and the mouse: undo,
// redo, a file dropped on it. The backends queue them; they are taken at the poll point.
#pragma once

#include <deque>
#include <optional>
#include <string>

namespace pagedit {

enum class EditorCommandKind { Undo, Redo, DropFile };

struct EditorCommand {
  EditorCommandKind Kind = EditorCommandKind::Undo;
  std::string Path = {};  // DropFile: the host's name of the file
};

class EditorCommandQueue {
 public:
  void Push(EditorCommand command) { commands_.push_back(std::move(command)); }
  std::optional<EditorCommand> Take() {
    if (commands_.empty()) return std::nullopt;
    EditorCommand command = std::move(commands_.front());
    commands_.pop_front();
    return command;
  }
  // Undo and redo given while something else had the keyboard act on nothing, now or later.
  void DropUndoAndRedo() {
    std::erase_if(commands_, [](const EditorCommand& command) { return command.Kind != EditorCommandKind::DropFile; });
  }

 private:
  std::deque<EditorCommand> commands_;
};

}  // namespace pagedit
