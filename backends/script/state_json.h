// The program-wide state as one JSON object, for the script player's state command.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "pc/state_report.h"

namespace pagedit {

// One variable a line, in the order given; strings turn from code page 437 into UTF-8.
std::string StateToJson(const std::vector<StateVariable>& variables);

// A JSON string literal, quotes included, of UTF-8 text.
std::string JsonString(std::string_view utf8);

}  // namespace pagedit
