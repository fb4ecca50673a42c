// Files written at the user's request (screenshots, state dumps): each is either complete or
// not there, so that a full disk never leaves a cut-off file that looks like a good one.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

namespace pagedit {

// Opens path for writing and runs write on it. Only a plain file, a link to one or a new file is
// written: anything else (a FIFO, a device, a folder) is refused with "path: not a plain file"
// before a byte goes to it, and a FIFO never makes the open wait. When write, a flush or the
// close fails the file is removed again (a link is written and removed through) and error is
// "path: reason". A file that could not be opened is never touched.
bool WriteOutputFile(const std::string& path, const std::function<bool(std::FILE*)>& write,
                     std::string& error);

}  // namespace pagedit
