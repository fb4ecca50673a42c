// Folders through the host's one seam: a name looked at, a folder's entries listed, a folder
// made with those above it.
#pragma once

#include <functional>
#include <string>

namespace pagedit {

// Something has the name in its folder, a link to nothing too.
bool NameStands(const std::string& name);

// Each entry of the folder ("" is the current one), "." and ".." among them, in the system's
// order, with a descriptor of the folder for calls relative to it; as far as it can be read.
// True when it was read to its end; false with errno when it could not be opened or read.
bool ForEachEntry(const std::string& folder,
                  const std::function<void(int folder, const char* name)>& visit);

// The folder made, and every folder above it that is missing, as mkdir -p makes them (each
// with 0777 less the umask); one that is there already is left as it is. 0, or why not: EINVAL
// for no name, ENOTDIR when the name or one above it is no folder.
int MakeFolders(const std::string& path);

}  // namespace pagedit
