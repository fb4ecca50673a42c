// The program-wide state as JSON: numbers as numbers, code page 437 strings as UTF-8.
#include "backends/script/state_json.h"

#include <cstdio>
#include <type_traits>
#include <variant>

#include "pc/cp437.h"

namespace pagedit {

std::string JsonString(std::string_view utf8) {
  std::string out = "\"";
  for (char character : utf8) {
    // Unsigned, so that the bytes of a multibyte UTF-8 character count as 128 and up and are
    // copied as they are; as negative chars they would pass the control character test below.
    const auto byte = static_cast<unsigned char>(character);
    switch (character) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (byte < 0x20) {
          char escape[8];
          std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(byte));
          out += escape;
        } else {
          out += character;
        }
    }
  }
  return out + "\"";
}

std::string StateToJson(const std::vector<StateVariable>& variables) {
  std::string out = "{";
  // The comma goes before each variable but the first, so none trails; with no variables the
  // result is an empty object.
  const char* separator = "\n  ";
  for (const StateVariable& variable : variables) {
    out += separator;
    out += JsonString(variable.Name) + ": ";
    std::visit(
        [&out](const auto& value) {
          // Decided at compile time for each alternative of the variant, as to_string has no
          // overload for strings.
          if constexpr (std::is_same_v<std::decay_t<decltype(value)>, std::string>)
            out += JsonString(Cp437ToUtf8(value));
          else
            out += std::to_string(value);
        },
        variable.Value);
    separator = ",\n  ";
  }
  return out + "\n}\n";
}

}  // namespace pagedit
