// Named program-wide values, as the script player writes and checks them.
#pragma once

#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace pagedit {

struct StateVariable {
  std::string Name;
  // Strings are code page 437 bytes.
  std::variant<long long, std::string> Value;
};

using StateSource = std::function<std::vector<StateVariable>()>;

}  // namespace pagedit
