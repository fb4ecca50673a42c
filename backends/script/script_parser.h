// The script player's command list: one command a line, read and checked in full before
// anything runs, so a mistake anywhere in a script refuses the whole script.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pc/mouse_driver.h"

namespace pagedit {

enum class ScriptCommandKind {
  Mouse,    // X, Y
  Press,    // Button
  Release,  // Button
  Key,      // Bytes
  Text,     // Bytes
  Break,
  Undo,
  Redo,
  Focus,            // the window takes the focus again
  Await,            // Argument: the file another program makes when its turn is over
  Drop,             // Argument: the file, as the host names it
  Passes,           // Amount
  Wait,             // Amount (milliseconds)
  Screenshot,       // Argument: the file
  State,            // Argument: the file
  ExpectVariable,   // Argument: the name, Expected: the value in UTF-8
  ExpectPixel,      // X, Y, Amount: the colour number
  CopyText,         // Argument: the file the text also goes to, or empty
  PasteText,        // Argument: the text, UTF-8
  ExpectClipboard,  // Expected: the text, UTF-8
};

struct ScriptCommand {
  ScriptCommandKind Kind = ScriptCommandKind::Break;
  int Line = 0;
  int X = 0, Y = 0;
  long long Amount = 0;
  MouseButton Button = MouseButton::Left;
  std::string Bytes;  // code page 437, as the keyboard delivers them
  std::string Argument;
  std::string Expected;
};

struct Script {
  std::string FileName;
  std::vector<ScriptCommand> Commands;
};

// Refuses a script that cannot be parsed: error is "FILE:LINE: reason".
std::optional<Script> ParseScript(std::string_view text, const std::string& file_name,
                                  std::string& error);

// The bytes one key name of the key command queues, or nothing for an unknown name.
std::optional<std::string> KeyBytes(std::string_view name);

}  // namespace pagedit
