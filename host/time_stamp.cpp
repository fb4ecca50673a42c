/*
 * One reading of the clock, broken into local fields, gives the whole stamp, 15 characters long.
 */
#include "host/time_stamp.h"

#include <ctime>

namespace pagedit {

std::string LocalTimeStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  return stamp;
}

}  // namespace pagedit
