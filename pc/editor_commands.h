// What the window asks of the program around the page, beside the keys and the mouse: undo,
// redo, a file dropped on it, the page's text copied out or a text pasted in, and that it took
// the focus again (the user may have changed the page's file meanwhile). The backends queue
// them; they are taken at the poll point.
#pragma once

#include <deque>
#include <optional>
#include <string>

namespace pagedit {

enum class EditorCommandKind { Undo, Redo, DropFile, CopyText, PasteText, FocusGained };

struct EditorCommand {
  EditorCommandKind Kind = EditorCommandKind::Undo;
  std::string Path =
      {};  // DropFile: the host's name of the file; CopyText: a file the text also goes to
  std::string Text = {};  // PasteText: the text pasted, UTF-8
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
  // Undo, redo and a paste given while something else had the keyboard act on nothing, now or
  // later; a drop and a copy still come.
  void DropPageEdits() {
    std::erase_if(commands_, [](const EditorCommand& command) {
      return command.Kind == EditorCommandKind::Undo || command.Kind == EditorCommandKind::Redo ||
             command.Kind == EditorCommandKind::PasteText;
    });
  }

 private:
  std::deque<EditorCommand> commands_;
};

}  // namespace pagedit
