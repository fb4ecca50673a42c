/*
 * Writes any bytes as one double-quoted text and reads such a text back to the same bytes. Both
 * directions share one table of named escapes, searched by byte when writing and by the letter
 * after the backslash when reading, so a new entry serves both. Bytes outside the table are copied
 * as whole UTF-8 characters or written as two hex digits each.
 */
#include "backends/recorder/quoted_text.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <iterator>

#include "pc/cp437.h"

namespace pagedit {
namespace {

struct NamedEscape {
  char Byte, Name;
};
constexpr NamedEscape NamedEscapes[] = {
    {'"', '"'}, {'\\', '\\'}, {'\n', 'n'}, {'\r', 'r'}, {'\t', 't'}};

const NamedEscape* FindEscape(bool (*matches)(const NamedEscape&, char), char byte) {
  const auto* found =
      std::find_if(std::begin(NamedEscapes), std::end(NamedEscapes),
                   [&](const NamedEscape& escape) { return matches(escape, byte); });
  return found == std::end(NamedEscapes) ? nullptr : found;
}

void AppendHexEscapes(std::string& quoted, std::string_view bytes) {
  for (char byte : bytes) {
    // Backslash, x, two digits and the ending 0 make 5. The cast keeps a byte such as E9 at two
    // digits where char is signed.
    char escape[5];
    std::snprintf(escape, sizeof escape, "\\x%02x", static_cast<unsigned char>(byte));
    quoted += escape;
  }
}

}  // namespace

std::string QuotedText(std::string_view bytes) {
  std::string quoted = "\"";
  for (std::size_t position = 0; position < bytes.size();) {
    const char byte = bytes[position];
    if (const NamedEscape* named =
            FindEscape([](const NamedEscape& e, char b) { return e.Byte == b; }, byte)) {
      quoted += {'\\', named->Name};
      ++position;
      continue;
    }
    const std::size_t start = position;
    const bool control = static_cast<unsigned char>(byte) < ' ' || byte == '\x7F';
    // The loop counts on DecodeUtf8 to move position on failure too: the bytes it passed are then
    // written as hex, and an unmoved position would never end the loop.
    const bool character = !control && DecodeUtf8(bytes, position);
    if (control) ++position;
    if (character)
      quoted += bytes.substr(start, position - start);
    else
      AppendHexEscapes(quoted, bytes.substr(start, position - start));
  }
  return quoted + '"';
}

std::optional<std::string> UnquotedText(std::string_view quoted) {
  // A lone quote is both front and back, hence the check of the size.
  if (quoted.size() < 2 || quoted.front() != '"' || quoted.back() != '"') return std::nullopt;
  quoted = quoted.substr(1, quoted.size() - 2);
  std::string bytes;
  for (std::size_t position = 0; position < quoted.size(); ++position) {
    const char byte = quoted[position];
    if (byte == '"') return std::nullopt;  // a quote inside must be escaped
    if (byte != '\\') {
      bytes.push_back(byte);
      continue;
    }
    if (++position == quoted.size()) return std::nullopt;
    const char name = quoted[position];
    if (const NamedEscape* named =
            FindEscape([](const NamedEscape& e, char n) { return e.Name == n; }, name)) {
      bytes.push_back(named->Byte);
      continue;
    }
    unsigned value = 0;
    const char* digits = quoted.data() + position + 1;
    // Counted from the x itself: x and two digits make 3.
    if (name != 'x' || quoted.size() - position < 3) return std::nullopt;
    const auto [end, result] = std::from_chars(digits, digits + 2, value, 16);
    // With "1g" the conversion succeeds but stops after one digit, so the end is checked as well.
    if (result != std::errc() || end != digits + 2) return std::nullopt;
    bytes.push_back(static_cast<char>(value));
    // Stops on the second digit; the loop's own step moves past it.
    position += 2;
  }
  return bytes;
}

}  // namespace pagedit
