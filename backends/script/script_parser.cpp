// Reading a script: split each line into its command and arguments, turn key names and text
// into the bytes the keyboard would deliver, and say where the first mistake is.
#include "backends/script/script_parser.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <limits>

#include "backends/recorder/quoted_text.h"
#include "pc/cp437.h"
#include "pc/key_codes.h"

namespace pagedit {
namespace {

// A key with a character gives its byte; one without gives the prefix and its scan code.
struct NamedKey {
  std::string_view Name;
  // Character decides the form of the key: zero means that the key has none and Scan is used
  // instead.
  std::uint8_t Character, Scan;
};

// KeyBytes goes through this table last and ignores case. A name needs at least two characters,
// because a single character is taken as itself before the table is looked at.
constexpr NamedKey NamedKeys[] = {
    {"Enter", CharacterCode::Enter, 0},
    {"Esc", CharacterCode::Esc, 0},
    {"Tab", CharacterCode::Tab, 0},
    {"Backspace", CharacterCode::Backspace, 0},
    {"Space", ' ', 0},
    {"F1", 0, ScanCode::F1},
    {"F2", 0, ScanCode::F2},
    {"F3", 0, ScanCode::F3},
    {"F4", 0, ScanCode::F4},
    {"F5", 0, ScanCode::F5},
    {"F6", 0, ScanCode::F6},
    {"F7", 0, ScanCode::F7},
    {"F8", 0, ScanCode::F8},
    {"F9", 0, ScanCode::F9},
    {"F10", 0, ScanCode::F10},
    {"Up", 0, ScanCode::Up},
    {"Down", 0, ScanCode::Down},
    {"Left", 0, ScanCode::Left},
    {"Right", 0, ScanCode::Right},
    {"Home", 0, ScanCode::Home},
    {"End", 0, ScanCode::End},
    {"PgUp", 0, ScanCode::PgUp},
    {"PgDn", 0, ScanCode::PgDn},
    {"Insert", 0, ScanCode::Insert},
    {"Delete", 0, ScanCode::Delete},
};

// Enter gives one byte and F1 gives two, the prefix first, so the length of the result varies with
// the key.
std::string BytesOf(const NamedKey& key) {
  if (key.Character != 0) return std::string(1, static_cast<char>(key.Character));
  return {static_cast<char>(ExtendedKeyPrefix), static_cast<char>(key.Scan)};
}

// Thrown by the helpers below and caught in ParseScript, which puts the file name and line number
// in front. A reason therefore carries no position of its own.
struct ParseFailure {
  std::string Reason;
};

// A carriage return is not blank here, which is why ParseLine takes it off the line end itself.
bool IsBlank(char character) { return character == ' ' || character == '\t'; }

// The result still points into the caller's characters. ParseLine and ParseExpect depend on that
// when they subtract data pointers to find an offset.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  // With both ends given, texts of different length compare unequal instead of being read past the
  // end. The casts keep bytes above 127 from reaching tolower as negative numbers.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) ==
           std::tolower(static_cast<unsigned char>(y));
  });
}

bool AllDigits(std::string_view text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "#N" is a key byte, not a comment, among the key command's arguments.
bool IsKeyByteToken(std::string_view rest) {
  if (rest.empty() || rest.front() != '#') return false;
  const auto end = std::find_if(rest.begin(), rest.end(), IsBlank);
  // Only the digits are checked, not their range: "#300" counts as a key byte too, so it is
  // reported as a bad number instead of vanishing as a comment.
  return AllDigits(rest.substr(1, static_cast<std::size_t>(end - rest.begin()) - 1));
}

// A comment starts at a '#' that begins a word, so names and values may still hold one.
std::string_view CutComment(std::string_view rest, bool key_bytes) {
  for (std::size_t i = 0; i < rest.size(); ++i) {
    const bool word_start = i == 0 || IsBlank(rest[i - 1]);
    if (!word_start || rest[i] != '#') continue;
    // In "key a #65 # note" the "#65" is passed over and the cut comes at "# note". For another
    // command the cut would come at "#65".
    if (key_bytes && IsKeyByteToken(rest.substr(i))) continue;
    return rest.substr(0, i);
  }
  return rest;
}

// The words are views into text, so they are valid only as long as its characters are.
std::vector<std::string_view> SplitWords(std::string_view text) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && IsBlank(text[i])) ++i;
    const std::size_t start = i;
    while (i < text.size() && !IsBlank(text[i])) ++i;
    // Trailing blanks bring i to the end with no word begun; the test keeps an empty word out of
    // the list.
    if (i > start) words.push_back(text.substr(start, i - start));
  }
  return words;
}

long long Number(std::string_view word, long long minimum, long long maximum) {
  long long value = 0;
  const auto [end, result] = std::from_chars(word.data(), word.data() + word.size(), value);
  // The whole word must be used up, so "12x" is refused. A value too large for long long comes
  // back as an error from from_chars and ends in the same message. A minus sign is accepted, a
  // plus sign is not.
  if (result != std::errc() || end != word.data() + word.size() || value < minimum ||
      value > maximum)
    throw ParseFailure{"bad number '" + std::string(word) + "'"};
  return value;
}

// The range is checked before the cast, so the cast cannot change the value. Negative coordinates
// pass.
int Coordinate(std::string_view word) {
  return static_cast<int>(
      Number(word, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

MouseButton Button(std::string_view word) {
  if (word == "left") return MouseButton::Left;
  if (word == "right") return MouseButton::Right;
  if (word == "middle") return MouseButton::Middle;
  throw ParseFailure{"unknown button '" + std::string(word) + "'"};
}

void RequireWords(const std::vector<std::string_view>& words, std::size_t count,
                  std::string_view command) {
  // Too few words are ruled out first; after that, words[count] exists whenever there are too
  // many.
  if (words.size() < count) throw ParseFailure{"missing argument to " + std::string(command)};
  if (words.size() > count)
    throw ParseFailure{"unexpected argument '" + std::string(words[count]) + "' to " +
                       std::string(command)};
}

// Hands the text back unsplit, so that a file name may hold blanks.
std::string_view RequireRest(std::string_view rest, std::string_view command) {
  if (rest.empty()) throw ParseFailure{"missing argument to " + std::string(command)};
  return rest;
}

// Expects rest with its comment cut and its ends trimmed, as ParseLine passes it.
void ParseExpect(std::string_view rest, ScriptCommand& command) {
  const auto words = SplitWords(rest);
  if (words.empty()) throw ParseFailure{"missing argument to expect"};
  if (words[0] == "pixel") {
    RequireWords(words, 4, "expect pixel");
    command.Kind = ScriptCommandKind::ExpectPixel;
    command.X = Coordinate(words[1]);
    command.Y = Coordinate(words[2]);
    command.Amount = Number(words[3], 0, 15);
    return;
  }
  command.Kind = ScriptCommandKind::ExpectVariable;
  command.Argument = std::string(words[0]);
  // The value is everything after the name, not the second word, so blanks inside it survive:
  // "title My  page" gives the name "title" and the value "My  page" with both spaces.
  const std::string_view value = Trim(rest.substr(words[0].data() + words[0].size() - rest.data()));
  if (value.empty()) throw ParseFailure{"missing argument to expect " + command.Argument};
  // A pair of quotes is how a script asks for an empty value, since leaving the value out is an
  // error. Quotes around other text stay part of the value.
  command.Expected = value == "\"\"" ? std::string() : std::string(value);
}

// paste-text "TEXT", expect clipboard "TEXT".
void ParseQuotedCommand(std::string_view name, std::string_view after_name,
                        ScriptCommand& command) {
  std::string_view quoted = Trim(after_name);
  // ParseLine has already seen that the first word is clipboard, so exactly that many characters
  // can be dropped.
  if (name == "expect") quoted = Trim(quoted.substr(std::string_view("clipboard").size()));
  const std::string shown_name = name == "expect" ? "expect clipboard" : std::string(name);
  if (quoted.empty()) throw ParseFailure{"missing argument to " + shown_name};
  const std::optional<std::string> text = UnquotedText(quoted);
  if (!text) throw ParseFailure{shown_name + " takes one text in double quotes"};
  command.Kind =
      name == "expect" ? ScriptCommandKind::ExpectClipboard : ScriptCommandKind::PasteText;
  (name == "expect" ? command.Expected : command.Argument) = *text;
}

// Returns false for a line with no command.
bool ParseLine(std::string_view line, ScriptCommand& command) {
  // A script with CRLF line ends would otherwise type the carriage return at the end of each text
  // command.
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  const std::string_view content = Trim(line);
  if (content.empty() || content.front() == '#') return false;
  const auto name_end = std::find_if(content.begin(), content.end(), IsBlank);
  const std::string_view name =
      content.substr(0, static_cast<std::size_t>(name_end - content.begin()));
  // Taken from line and not from content, whose trailing blanks are gone: "text hi " must still
  // type the last space.
  const std::string_view after_name = line.substr(name.data() + name.size() - line.data());

  // Typed text is taken as it stands, '#' and trailing spaces included.
  if (name == "text") {
    if (after_name.empty()) throw ParseFailure{"missing argument to text"};
    // Just the one blank after the name is dropped, so a text that begins with a space is written
    // with two blanks.
    const auto bytes = Utf8ToCp437Completely(after_name.substr(1));
    if (!bytes)
      throw ParseFailure{"text that is not UTF-8 or holds a character outside code page 437"};
    command.Kind = ScriptCommandKind::Text;
    command.Bytes = *bytes;
    return true;
  }

  // A quoted text is taken whole, '#' included.
  const auto first_word = SplitWords(after_name);
  // This must come before the comment is cut, or a '#' after a blank inside the quotes would end
  // the text.
  if (name == "paste-text" ||
      (name == "expect" && !first_word.empty() && first_word.front() == "clipboard")) {
    ParseQuotedCommand(name, after_name, command);
    return true;
  }

  const std::string_view rest = Trim(CutComment(after_name, name == "key"));
  const auto words = SplitWords(rest);
  if (name == "mouse") {
    RequireWords(words, 2, name);
    command.Kind = ScriptCommandKind::Mouse;
    command.X = Coordinate(words[0]);
    command.Y = Coordinate(words[1]);
  } else if (name == "press" || name == "release") {
    RequireWords(words, 1, name);
    command.Kind = name == "press" ? ScriptCommandKind::Press : ScriptCommandKind::Release;
    command.Button = Button(words[0]);
  } else if (name == "key") {
    if (words.empty()) throw ParseFailure{"missing argument to key"};
    command.Kind = ScriptCommandKind::Key;
    // The bytes are joined in the order written, so one key command can queue several keys.
    for (std::string_view word : words) {
      const auto bytes = KeyBytes(word);
      if (!bytes) {
        if (word.front() == '#') Number(word.substr(1), 0, 255);  // "#300" is a bad number
        throw ParseFailure{"unknown key name '" + std::string(word) + "'"};
      }
      command.Bytes += *bytes;
    }
  } else if (name == "break" || name == "undo" || name == "redo" || name == "focus") {
    RequireWords(words, 0, name);
    command.Kind = name == "break"   ? ScriptCommandKind::Break
                   : name == "undo"  ? ScriptCommandKind::Undo
                   : name == "focus" ? ScriptCommandKind::Focus
                                     : ScriptCommandKind::Redo;
  } else if (name == "drop" || name == "await") {
    command.Kind = name == "drop" ? ScriptCommandKind::Drop : ScriptCommandKind::Await;
    // The rest of the line is one name: "my file.txt # note" gives "my file.txt".
    command.Argument = std::string(RequireRest(rest, name));
  } else if (name == "passes" || name == "wait") {
    RequireWords(words, 1, name);
    command.Kind = name == "passes" ? ScriptCommandKind::Passes : ScriptCommandKind::Wait;
    command.Amount = Number(words[0], 0, std::numeric_limits<int>::max());
  } else if (name == "screenshot" || name == "state") {
    command.Kind = name == "state" ? ScriptCommandKind::State : ScriptCommandKind::Screenshot;
    command.Argument = std::string(RequireRest(rest, name));
  } else if (name == "copy-text") {
    command.Kind = ScriptCommandKind::CopyText;
    // Unlike screenshot and state, this may be empty, which means that no file is written.
    command.Argument = std::string(rest);
  } else if (name == "expect") {
    ParseExpect(rest, command);
  } else {
    throw ParseFailure{"unknown command '" + std::string(name) + "'"};
  }
  return true;
}

}  // namespace

// The forms are tried in a fixed order: a single character, "#N", "Ctrl+" with a letter, then the
// table. A lone "#" is thus the character itself.
std::optional<std::string> KeyBytes(std::string_view name) {
  // The length is measured after the conversion, so a character of several UTF-8 bytes still
  // counts as one.
  if (auto character = Utf8ToCp437Completely(name); character && character->size() == 1)
    return character;
  if (name.size() > 1 && name.front() == '#' && AllDigits(name.substr(1))) {
    int value = 0;
    const auto [end, result] = std::from_chars(name.data() + 1, name.data() + name.size(), value);
    // A number too large for int fails in from_chars, and one from 256 up fails the last test.
    // Leading zeros do no harm: "#065" is byte 65.
    if (result != std::errc() || end != name.data() + name.size() || value > 255)
      return std::nullopt;
    // The explicit length lets "#0" give a string that holds one zero byte.
    return std::string(1, static_cast<char>(value));
  }
  constexpr std::string_view CtrlPrefix = "Ctrl+";
  // Exactly one character may follow the prefix, so "Ctrl+Home" falls through to the table and is
  // unknown.
  if (name.size() == CtrlPrefix.size() + 1 &&
      SameIgnoringCase(name.substr(0, CtrlPrefix.size()), CtrlPrefix)) {
    const int letter = std::toupper(static_cast<unsigned char>(name.back()));
    if (letter < 'A' || letter > 'Z') return std::nullopt;
    return std::string(1, static_cast<char>(ControlCode(static_cast<char>(letter))));
  }
  for (const NamedKey& key : NamedKeys)
    if (SameIgnoringCase(name, key.Name)) return BytesOf(key);
  return std::nullopt;
}

std::optional<Script> ParseScript(std::string_view text, const std::string& file_name,
                                  std::string& error) {
  Script script;
  script.FileName = file_name;
  int line_number = 0;
  // The second test sends an empty script through the loop once, as one blank line. A newline at
  // the very end starts no further line.
  while (!text.empty() || line_number == 0) {
    ++line_number;
    const std::size_t end = std::min(text.find('\n'), text.size());
    const std::string_view line = text.substr(0, end);
    // Skips the newline as well; the minimum covers a last line that has none.
    text.remove_prefix(std::min(end + 1, text.size()));
    // A fresh command for each line, so that no field carries over from the line before.
    ScriptCommand command;
    command.Line = line_number;
    try {
      // Lines without a command add nothing but are still counted, so Line matches the script as
      // an editor shows it.
      if (ParseLine(line, command)) script.Commands.push_back(std::move(command));
    } catch (const ParseFailure& failure) {
      error = file_name + ":" + std::to_string(line_number) + ": " + failure.Reason;
      return std::nullopt;
    }
  }
  return script;
}

}  // namespace pagedit
