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
    "       any of the first three with [--recover [FILE]] [--recovery-dir DIR]:\n"
    "                               open the newest (or the given) page kept unsaved; keep\n"
    "                               unsaved pages in DIR (a script keeps none without it)\n"
    "       pagedit --text PAGE...  print the text typed on screen files, as UTF-8\n"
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

// The options of the editor's own modes, from words[first] on.
bool ParseSessionOptions(const std::vector<std::string_view>& words, std::size_t first, CommandLine& line,
                         std::string_view mode, std::string& error) {
  for (std::size_t index = first; index < words.size(); ++index) {
    const std::string_view word = words[index];
    if (word == "--recovery-dir") {
      if (index + 1 == words.size()) {
        error = "--recovery-dir takes a folder";
        return false;
      }
      line.RecoveryDirectory = words[++index];
    } else if (word == "--recover") {
      const bool file_given = index + 1 < words.size() && !words[index + 1].starts_with("--");
      line.Recover = file_given ? std::string(words[++index]) : std::string();
    } else if (word.starts_with("--")) {
      error = "unknown option " + std::string(word);
      return false;
    } else {
      error = mode.empty() ? "unexpected argument " + std::string(word) : std::string(mode) + " takes one file name";
      return false;
    }
  }
  return true;
}

// --text PAGE...: pages only, no options.
bool ParseTextPages(const std::vector<std::string_view>& words, CommandLine& line, std::string& error) {
  line.Mode = ProgramMode::Text;
  for (std::size_t index = 1; index < words.size(); ++index) {
    if (words[index].starts_with("--")) {
      error = "unknown option " + std::string(words[index]);
      return false;
    }
    line.TextPages.emplace_back(words[index]);
  }
  if (line.TextPages.empty()) error = "--text takes at least one page";
  return !line.TextPages.empty();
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
    if (words.size() < 2 || words[1].starts_with("--")) {
      error = std::string(option) + " takes one file name";
      return std::nullopt;
    }
    line.Mode = option == "--script" ? ProgramMode::Script : ProgramMode::Record;
    line.File = words[1];
    if (!ParseSessionOptions(words, 2, line, option, error)) return std::nullopt;
    return line;
  }
  if (option == "--recover" || option == "--recovery-dir") {
    if (!ParseSessionOptions(words, 0, line, "", error)) return std::nullopt;
    return line;
  }
  if (option == "--render") {
    line.Mode = ProgramMode::Render;
    if (!ParseRender(words, line.Render, error)) return std::nullopt;
    return line;
  }
  if (option == "--text") {
    if (!ParseTextPages(words, line, error)) return std::nullopt;
    return line;
  }
  error = option.starts_with("--") ? "unknown option " + std::string(option) : "unexpected argument " + std::string(option);
  return std::nullopt;
}

}  // namespace pagedit
