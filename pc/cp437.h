// Code page 437, the character set of every text the editor stores and draws, and its
// translation to and from Unicode for file names, typed text and reports.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pagedit {

char32_t Cp437ToUnicode(std::uint8_t code);

// The code page 437 byte of a character, or of its nearest letter where the code page lacks it
// (the Hungarian double acute letters become their circumflex forms: ő -> ô, Ű -> Ü).
std::optional<std::uint8_t> UnicodeToCp437(char32_t character);

std::string Cp437ToUtf8(std::string_view bytes);
// Characters without a code page 437 form are left out.
std::string Utf8ToCp437(std::string_view utf8);
// The same, but nothing at all when the text is not UTF-8 or holds a character without a form:
// for input that must arrive whole.
std::optional<std::string> Utf8ToCp437Completely(std::string_view utf8);
// Like Utf8ToCp437, but each character without a form, and each byte that is not UTF-8, is
// shown as a '?': how a name of the host (a file's, say) is drawn.
std::string Utf8ToCp437Shown(std::string_view utf8);

// The character starting at `position`, which moves past it. A malformed sequence gives nullopt
// and moves past its lead byte and the continuation bytes that fitted, so the next character
// (an ASCII letter after a cut-off sequence, say) is still read.
std::optional<char32_t> DecodeUtf8(std::string_view utf8, std::size_t& position);

}  // namespace pagedit
