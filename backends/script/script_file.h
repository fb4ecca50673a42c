// A script as the command line names it: a file, or standard input for "-", read whole and
// parsed before anything runs.
#pragma once

#include <optional>
#include <string>

#include "backends/script/script_parser.h"

namespace pagedit {

// Refuses with one line: "FILE: the script cannot be read" (missing, a directory, a failed
// read) or the parser's "FILE:LINE: reason".
std::optional<Script> LoadScript(const std::string& file, std::string& error);

}  // namespace pagedit
