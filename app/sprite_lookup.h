// Where the pointer picture is found: the current directory first, so that a user's own
// picture decides the colours, then the copy installed with the program.
#pragma once

#include <string>

namespace pagedit {

// The file name to hand to the picture reader, in code page 437 bytes.
std::string FindPointerPicture(const std::string& executable_directory);

}  // namespace pagedit
