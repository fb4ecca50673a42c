#include "host/terminal_text.h"

#include <cstddef>
#include <cstdint>
#include <optional>

#include "pc/cp437.h"

namespace pagedit {
namespace {

// C1 controls are a threat in UTF-8 too: a terminal may take U+009B as the start of a command.
bool IsControl(char32_t character) {
  return character < 0x20 || (character >= 0x7F && character <= 0x9F);
}

void AppendEscaped(std::string& shown, std::string_view bytes) {
  constexpr char Digits[] = "0123456789abcdef";
  for (const char byte : bytes) {
    const auto value = static_cast<std::uint8_t>(byte);
    if (value == 0x1B) {
      shown += "\\e";
      continue;
    }
    shown += "\\x";
    shown += Digits[value >> 4];
    shown += Digits[value & 15];
  }
}

}  // namespace

std::string TerminalSafe(std::string_view text) {
  std::string shown;
  shown.reserve(text.size());
  for (std::size_t position = 0; position < text.size();) {
    const std::size_t start = position;
    const std::optional<char32_t> character = DecodeUtf8(text, position);
    const std::string_view bytes = text.substr(start, position - start);
    if (character && !IsControl(*character))
      shown += bytes;
    else
      AppendEscaped(shown, bytes);
  }
  return shown;
}

}  // namespace pagedit
