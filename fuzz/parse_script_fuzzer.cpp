// Any bytes as a script: parsed whole, or refused with "FILE:LINE: reason" naming a line the
// text has, and that line, made safe for the terminal, holds no control character and no byte
// that is not UTF-8. A parsed script's commands keep their lines in order and their numbers
// within the bounds the commands have.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "backends/script/script_parser.h"
#include "host/terminal_text.h"
#include "pc/cp437.h"

namespace {

constexpr std::string_view FileName = "fuzz.script";

[[noreturn]] void Fault() { std::abort(); }

long long LineCount(std::string_view text) {
  long long lines = 1;
  for (std::size_t at = text.find('\n'); at != std::string_view::npos; at = text.find('\n', at + 1))
    if (at + 1 < text.size()) ++lines;
  return lines;
}

void CheckShownSafely(const std::string& error) {
  const std::string shown = pagedit::TerminalSafe(error);
  for (std::size_t position = 0; position < shown.size();) {
    const std::optional<char32_t> character = pagedit::DecodeUtf8(shown, position);
    if (!character || *character < 0x20 || (*character >= 0x7F && *character <= 0x9F)) Fault();
  }
}

void CheckRefusal(const std::string& error, long long lines) {
  const std::string prefix = std::string(FileName) + ":";
  if (error.compare(0, prefix.size(), prefix) != 0) Fault();
  const long long line = std::strtoll(error.c_str() + prefix.size(), nullptr, 10);
  if (line < 1 || line > lines) Fault();
  CheckShownSafely(error);
}

void CheckCommands(const pagedit::Script& script, long long lines) {
  int previous_line = 0;
  for (const pagedit::ScriptCommand& command : script.Commands) {
    if (command.Line <= previous_line || command.Line > lines) Fault();
    previous_line = command.Line;
    const bool counted = command.Kind == pagedit::ScriptCommandKind::Passes ||
                         command.Kind == pagedit::ScriptCommandKind::Wait;
    if (counted && command.Amount < 0) Fault();
    if (command.Kind == pagedit::ScriptCommandKind::ExpectPixel &&
        (command.Amount < 0 || command.Amount > 15))
      Fault();
    if (command.Kind == pagedit::ScriptCommandKind::Key && command.Bytes.empty()) Fault();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const long long lines = LineCount(text);
  std::string error;
  const std::optional<pagedit::Script> script =
      pagedit::ParseScript(text, std::string(FileName), error);
  if (script)
    CheckCommands(*script, lines);
  else
    CheckRefusal(error, lines);
  return 0;
}
