/*
 * Both functions return false at once and leave the surface untouched.
 */
#include "documents/screen_file.h"

namespace pagedit {

bool SaveScreen(Surface&, std::string_view) { return false; }
bool LoadScreen(Surface&, std::string_view) { return false; }

}  // namespace pagedit
