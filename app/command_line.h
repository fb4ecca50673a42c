// The command line: with no arguments the editor in a window, exactly as it always was; the
// options add the recorder, the script player and the converter.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/import_pictures.h"
#include "app/render_pages.h"

namespace pagedit {

enum class ProgramMode { Window, Record, Script, Render, Import, Text, Help, Version };

struct CommandLine {
  ProgramMode Mode = ProgramMode::Window;
  std::string File;  // the script to record or to run
  RenderRequest Render;
  ImportRequest Import;
  std::vector<std::string> TextPages;  // --text: the screen files whose text is printed
  // Where unsaved pages are kept (empty: the default in a window, none for a script), and the
  // kept page to open at the start (empty string: the newest).
  std::string RecoveryDirectory;
  std::optional<std::string> Recover;
  // The page to open at the start, as the command line named it (empty: the start-up page).
  std::string Page;
};

// Anything it cannot take gives nullopt and a one-line reason.
std::optional<CommandLine> ParseCommandLine(int argc, const char* const* argv, std::string& error);

extern const char* const UsageText;
// The version and the licence, as --version tells them.
std::string VersionText();

}  // namespace pagedit
