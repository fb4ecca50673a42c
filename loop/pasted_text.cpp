#include "loop/pasted_text.h"

#include <optional>

#include "documents/document_commands.h"
#include "loop/key_table.h"
#include "pc/cp437.h"
#include "pc/key_codes.h"

namespace pagedit {
namespace {

// The key a character types, or nothing.
std::optional<std::uint8_t> KeyOfCharacter(char32_t character) {
  if (character == U'\n') return CharacterCode::Enter;
  if (character == U'\t') return CharacterCode::Tab;
  // Below the space and DEL the clipboard holds controls, not the symbols the code page draws
  // there.
  if (character < U' ' || character == U'\x7F') return std::nullopt;
  const std::optional<std::uint8_t> code = UnicodeToCp437(character);
  if (!code || !TypesGlyph(*code)) return std::nullopt;
  return code;
}

}  // namespace

PastedKeys KeysOfPastedText(std::string_view utf8) {
  PastedKeys keys;
  for (std::size_t position = 0; position < utf8.size();) {
    // A line break of two characters, or a lone carriage return, is one Enter.
    if (utf8[position] == '\r') {
      position += utf8.substr(position).starts_with("\r\n") ? 1 : 0;
      keys.Bytes.push_back(static_cast<char>(CharacterCode::Enter));
      ++position;
      continue;
    }
    const std::optional<char32_t> character = DecodeUtf8(utf8, position);
    const std::optional<std::uint8_t> key = character ? KeyOfCharacter(*character) : std::nullopt;
    if (key)
      keys.Bytes.push_back(static_cast<char>(*key));
    else
      ++keys.LeftOut;
  }
  return keys;
}

std::string LeftOutMessage(int left_out) {
  return "A v\xA0g\xA2lap " + std::to_string(left_out) + " karakter\x82t nem lehet beg\x82pelni!";
}

void PasteText(EditorState& state, std::string_view utf8) {
  const PastedKeys keys = KeysOfPastedText(utf8);
  state.device.Keyboard().PushPasted(keys.Bytes);
  if (keys.LeftOut > 0) ShowTitleMessage(state, LeftOutMessage(keys.LeftOut));
}

}  // namespace pagedit
