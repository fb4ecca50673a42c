/*
 * Turns the program's arguments into one CommandLine, or into a one-line reason why they cannot be
 * taken. The first word alone picks the mode, and with it the parser that walks the remaining
 * words by index and fills its part of the result. When that word names no mode, the whole line is
 * read as options and a page for the editor in a window. The error string is shared by the parsers
 * and must come in empty, because some of them tell success by its still being empty at the end.
 */
#include "app/command_line.h"

#include <charconv>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <vector>

namespace pagedit {

const char* const UsageText =
    "usage: pagedit [PAGE]          edit a page in a window; PAGE (.vrn or .rpg) is opened in its\n"
    "                               folder, or starts a new page of that name when there is none\n"
    "       pagedit --record FILE [PAGE]\n"
    "                               edit in a window and write the session to FILE as a script\n"
    "       pagedit --script FILE [PAGE]\n"
    "                               run the editor from a script (FILE '-' reads standard input)\n"
    "       pagedit --render PAGE... [--out DIR | --to PICTURE.png] [--size N]\n"
    "                        [--palette PICTURE.bmp] [--frame] [--force]\n"
    "                               draw screen files (.vrn, .rpg) as PNG pictures, with --size\n"
    "                               N pixels on the longer side; an existing picture is kept\n"
    "                               (the page fails) unless --force replaces it\n"
    "       pagedit --import PICTURE... [--out DIR] [--palette PICTURE.bmp] [--background N]\n"
    "                        [--force]\n"
    "                               lay PNG, JPEG, GIF or BMP pictures on new pages, saved as\n"
    "                               NAME.vrn or, when that is taken, NAME-2.vrn, NAME-3.vrn, ...\n"
    "                               (--force replaces a file not written by this run); each\n"
    "                               page's name is printed on a line of its own\n"
    "       any of the first three with [--recover [FILE]] [--recovery-dir DIR]:\n"
    "                               open the newest (or the given) page kept unsaved; keep\n"
    "                               unsaved pages in DIR (a script keeps none without it)\n"
    "       pagedit --text PAGE...  print the text typed on screen files, as UTF-8\n"
    "       pagedit --version       show the version and the licence\n"
    "       pagedit --help          show this text\n"
    "Every word after -- is a page, also one that starts with -.\n"
    "Versions are numbered MAJOR.MINOR.PATCH: the major number grows when pages, pictures or\n"
    "scripts that an earlier version took are taken differently, the minor number when\n"
    "something is added, the patch number for fixes alone.\n";

// The chain starts from a std::string because two bare string literals cannot be joined with +.
std::string VersionText() {
  return std::string("pagedit ") + PAGEDIT_VERSION +
         "\n"
         "Copyright (c) 2026 the pagedit authors\n"
         "Licence: MIT; the bundled 8 x 8 font is in the public domain (the package's copyright "
         "file\n"
         "says so in full). There is no warranty.\n";
}

namespace {

constexpr int LargestSize = 5120;

// "-x" and "--x" are options; "-" alone is a name, as is every word after "--".
bool IsOption(std::string_view word) { return word.size() > 1 && word[0] == '-'; }

// Reads plain decimal digits only, so a sign, a space or a trailing letter fails the whole word.
// The size is assigned only on success; a refused word leaves the caller's value as it was.
bool ParseSize(std::string_view text, int& size) {
  int value = 0;
  for (const char digit : text) {
    // The limit is tested before the next digit is added, so value never grows past 5120 * 10 + 9
    // = 51209 and int cannot overflow, however long the word. For "99999" the value is 9999 when
    // the fifth digit comes up, and the word is refused there.
    if (digit < '0' || digit > '9' || value > LargestSize) return false;
    value = value * 10 + (digit - '0');
  }
  if (text.empty() || value < 1 || value > LargestSize) return false;
  size = value;
  return true;
}

// Rules that need the whole request, checked once the words are all read because options and pages
// may come in any order. The first broken rule gives the message: with no page, --to and --out
// together are not mentioned.
bool CheckRender(const RenderRequest& render, std::string& error) {
  if (render.Pages.empty())
    error = "--render takes at least one page";
  else if (!render.PictureFile.empty() && render.Pages.size() > 1)
    error = "--to takes the picture of one page";
  else if (!render.PictureFile.empty() && !render.OutputDirectory.empty())
    error = "--to and --out cannot be given together";
  return error.empty();
}

// Walks the words after --render itself, which is words[0]. Pages pile up in the order given,
// while an option given twice keeps its last value.
bool ParseRender(const std::vector<std::string_view>& words, RenderRequest& render,
                 std::string& error) {
  for (std::size_t index = 1; index < words.size(); ++index) {
    const std::string_view word = words[index];
    if (word == "--") {
      // The + 1 steps over the "--" itself; when it is the last word the range is empty and no
      // page is added. The loop ends here, but CheckRender still runs on what was gathered.
      render.Pages.insert(render.Pages.end(),
                          words.begin() + static_cast<std::ptrdiff_t>(index) + 1, words.end());
      break;
    }
    const bool takes_value =
        word == "--out" || word == "--palette" || word == "--to" || word == "--size";
    // Checked before the branches below, which step index to the value without looking at the
    // bounds. The value is taken as it stands, even when it looks like an option: "--out --force"
    // names a folder called "--force".
    if (takes_value && index + 1 == words.size()) {
      error = std::string(word) + " takes a value";
      return false;
    }
    if (word == "--out") {
      render.OutputDirectory = words[++index];
    } else if (word == "--to") {
      render.PictureFile = words[++index];
    } else if (word == "--size") {
      if (!ParseSize(words[++index], render.Size)) {
        error = "--size takes a number of pixels from 1 to " + std::to_string(LargestSize);
        return false;
      }
    } else if (word == "--palette") {
      render.PaletteFile = words[++index];
    } else if (word == "--frame") {
      render.WithFrame = true;
    } else if (word == "--force") {
      render.Force = true;
    } else if (IsOption(word)) {
      error = "unknown option " + std::string(word);
      return false;
    } else {
      render.Pages.emplace_back(word);
    }
  }
  return CheckRender(render, error);
}

// Accepts a single page and refuses names that end in a folder: "pages/" has an empty last part,
// and ".." is a folder by itself. An empty word is refused the same way, so line.Page is never set
// to an empty string and an empty Page can mean that none was given.
bool TakePage(std::string_view word, CommandLine& line, std::string& error) {
  const std::string leaf = std::filesystem::path(word).filename().string();
  if (leaf.empty() || leaf == "." || leaf == "..") {
    error = std::string(word) + " names a folder, not a page";
    return false;
  }
  if (line.Page.empty()) {
    line.Page = word;
    return true;
  }
  error = "unexpected argument " + std::string(word) + " (one page at a time)";
  return false;
}

// --import's pictures and options.
bool ParseImport(const std::vector<std::string_view>& words, ImportRequest& import,
                 std::string& error) {
  for (std::size_t index = 1; index < words.size(); ++index) {
    const std::string_view word = words[index];
    const bool takes_value = word == "--out" || word == "--palette" || word == "--background";
    if (takes_value && index + 1 == words.size()) {
      error = std::string(word) + " takes a value";
      return false;
    }
    if (word == "--out") {
      import.OutputDirectory = words[++index];
    } else if (word == "--palette") {
      import.PaletteFile = words[++index];
    } else if (word == "--background") {
      const std::string_view number = words[++index];
      // from_chars stops at the first character it cannot use, so end is compared with the end of
      // the word: "7x" reads 7 but is refused. It also accepts a minus sign, which is why the
      // lower bound is tested, and it reports an empty word or a number too large for int through
      // fault.
      const auto [end, fault] =
          std::from_chars(number.data(), number.data() + number.size(), import.Background);
      if (fault != std::errc() || end != number.data() + number.size() || import.Background < 0 ||
          import.Background > 15) {
        error = "--background takes a colour number from 0 to 15";
        return false;
      }
    } else if (word == "--force") {
      import.Force = true;
    } else if (word.starts_with("--")) {
      error = "unknown option " + std::string(word);
      return false;
    } else {
      import.Pictures.emplace_back(word);
    }
  }
  if (import.Pictures.empty()) error = "--import takes at least one picture";
  return !import.Pictures.empty();
}

// The options of the editor's own modes and the page to open, from words[first] on.
bool ParseSessionOptions(const std::vector<std::string_view>& words, std::size_t first,
                         CommandLine& line, std::string& error) {
  bool options_end = false;
  for (std::size_t index = first; index < words.size(); ++index) {
    const std::string_view word = words[index];
    // After "--" each word goes to TakePage, so "-- -a.vrn" opens a page whose name starts with a
    // dash.
    if (options_end || !IsOption(word)) {
      if (!TakePage(word, line, error)) return false;
    } else if (word == "--") {
      options_end = true;
    } else if (word == "--recovery-dir") {
      if (index + 1 == words.size()) {
        error = "--recovery-dir takes a folder";
        return false;
      }
      line.RecoveryDirectory = words[++index];
    } else if (word == "--recover") {
      // The file is optional, so the next word is taken as the kept page unless it is an option.
      // In "--recover a.vrn" the name therefore goes to Recover and not to Page, while in
      // "--recover --recovery-dir DIR" Recover gets no name.
      const bool file_given = index + 1 < words.size() && !IsOption(words[index + 1]);
      // Recover holds a value in both cases; an empty string in it still means that recovery was
      // asked for, unlike an unset Recover.
      line.Recover = file_given ? std::string(words[++index]) : std::string();
    } else {
      error = "unknown option " + std::string(word);
      return false;
    }
  }
  // Tested after the loop because the page may stand before the option, as in "a.vrn --recover".
  // The test asks whether Recover is set, not whether its name is empty.
  if (line.Recover && !line.Page.empty())
    error = "--recover opens a kept page; no other page can be opened with it";
  return error.empty();
}

// --help and --version stand alone.
std::optional<CommandLine> ParseAlone(const std::vector<std::string_view>& words, ProgramMode mode,
                                      std::string& error) {
  // The count includes the option itself, so one word means nothing follows it.
  if (words.size() == 1) {
    CommandLine line;
    line.Mode = mode;
    return line;
  }
  error = std::string(words[0]) + " takes no argument";
  return std::nullopt;
}

// --text PAGE...: pages only, no options.
bool ParseTextPages(const std::vector<std::string_view>& words, CommandLine& line,
                    std::string& error) {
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
  // Needs argc of at least 1, since the program's name is skipped. The views point into argv, and
  // what the parsers keep is copied into strings, so the result does not depend on words.
  const std::vector<std::string_view> words(argv + 1, argv + argc);
  CommandLine line;
  // A default CommandLine is the window mode with no page; returning here also keeps words[0]
  // below within bounds.
  if (words.empty()) return line;
  const std::string_view option = words[0];
  if (option == "--help") return ParseAlone(words, ProgramMode::Help, error);
  if (option == "--version") return ParseAlone(words, ProgramMode::Version, error);
  if (option == "--render") {
    line.Mode = ProgramMode::Render;
    if (!ParseRender(words, line.Render, error)) return std::nullopt;
    return line;
  }
  if (option == "--text") {
    if (!ParseTextPages(words, line, error)) return std::nullopt;
    return line;
  }
  if (option == "--import") {
    line.Mode = ProgramMode::Import;
    if (!ParseImport(words, line.Import, error)) return std::nullopt;
    return line;
  }
  // Where the editor's own options begin: at 0 when the first word is itself an option or a page,
  // at 2 after "--script FILE" or "--record FILE".
  std::size_t first = 0;
  if (option == "--script" || option == "--record") {
    // IsOption lets a lone "-" through, which "--script -" needs for standard input.
    if (words.size() < 2 || IsOption(words[1])) {
      error = std::string(option) + " takes one file name";
      return std::nullopt;
    }
    line.Mode = option == "--script" ? ProgramMode::Script : ProgramMode::Record;
    line.File = words[1];
    first = 2;
  }
  if (!ParseSessionOptions(words, first, line, error)) return std::nullopt;
  return line;
}

}  // namespace pagedit
