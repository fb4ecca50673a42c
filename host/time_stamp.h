// The local date and time as file names carry them, so that they sort in the order taken.
#pragma once

#include <string>

namespace pagedit {

// YYYYMMDD-HHMMSS, local time.
std::string LocalTimeStamp();

}  // namespace pagedit
