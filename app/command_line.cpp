#include "app/command_line.h"

#include <string_view>
#include <vector>

namespace pagedit {

const char* const UsageText =
    "usage: pagedit                 edit a page in a window\n"
    "       pagedit --record FILE   edit in a window and write the session to FILE as a script\n"
    "       pagedit --script FILE   run the editor from a script (FILE '-' reads standard input)\n"
    "       pagedit --render PAGE... [--out DIR] [--palette PICTURE.bmp] [--frame]\n"
    "                               draw screen files (.vrn, .rpg) as PNG pictures\n"
    "       pagedit --help          show this text\n";

namespace {

bool ParseRender(const std::vector<std::string_view>& words, RenderRequest& render, std::string& error) {
  for (std::size_t index = 1; index < words.size(); ++index) {
    const std::string_view word = words[index];
    const bool takes_value = word == "--out" || word == "--palette";
    if (takes_value && index + 1 == words.size()) {
      error = std::string(word) + " takes a value";
      return false;
    }
    if (word == "--out") {
      render.OutputDirectory = words[++index];
    } else if (word == "--palette") {
      render.PaletteFile = words[++index];
    } else if (word == "--frame") {
      render.WithFrame = true;
    } else if (word.starts_with("--")) {
      error = "unknown option " + std::string(word);
      return false;
    } else {
      render.Pages.emplace_back(word);
    }
  }
  if (render.Pages.empty()) error = "--render takes at least one page";
  return !render.Pages.empty();
}

}  // namespace

std::optional<CommandLine> ParseCommandLine(int argc, const char* const* argv, std::string& error) {
  const std::vector<std::string_view> words(argv + 1, argv + argc);
  CommandLine line;
  if (words.empty()) return line;
  const std::string_view option = words[0];
  if (option == "--help") {
    line.Mode = ProgramMode::Help;
    if (words.size() == 1) return line;
    error = "--help takes no argument";
    return std::nullopt;
  }
  if (option == "--script" || option == "--record") {
    if (words.size() != 2) {
      error = std::string(option) + " takes one file name";
      return std::nullopt;
    }
    line.Mode = option == "--script" ? ProgramMode::Script : ProgramMode::Record;
    line.File = words[1];
    return line;
  }
  if (option == "--render") {
    line.Mode = ProgramMode::Render;
    if (!ParseRender(words, line.Render, error)) return std::nullopt;
    return line;
  }
  error = option.starts_with("--") ? "unknown option " + std::string(option) : "unexpected argument " + std::string(option);
  return std::nullopt;
}

}  // namespace pagedit
