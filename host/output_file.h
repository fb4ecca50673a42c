// Files written at the user's request (screenshots, state dumps, converted pictures): each is
// either complete or not there, so that a full disk never leaves a cut-off file that looks like
// a good one.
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

// How WriteWholeFile's file takes its name: in place of a plain file of the name, or only when
// no file has the name.
enum class OutputName { Replaces, OnlyWhenFree };
enum class WholeFileOutcome { Written, NameInUse, Failed };

// Runs write on a temporary file beside path that takes the name only once it is written and
// on the disk, so that not even a program killed part way leaves a cut-off file, and an
// earlier file stays as it was until then. With Replaces, what BeginReplacement refuses is
// refused; with OnlyWhenFree a name that something has gives NameInUse and leaves it alone.
// Failed sets error to "path: reason".
WholeFileOutcome WriteWholeFile(const std::string& path, OutputName name,
                                const std::function<bool(std::FILE*)>& write, std::string& error);

}  // namespace pagedit
