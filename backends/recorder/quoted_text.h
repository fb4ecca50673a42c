// A text of any bytes as one script line writes it: in double quotes, with \" \\ \n \r \t and
// \xNN for the other control bytes and for bytes that are not UTF-8. The recorder writes it,
// the script parser reads it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pagedit {

std::string QuotedText(std::string_view bytes);
// Nothing when the text is not one quoted text (a quote missing, an unknown escape).
std::optional<std::string> UnquotedText(std::string_view quoted);

}  // namespace pagedit
