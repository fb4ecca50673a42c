// The folder a soak session runs in: pages (.vrn, .rpg) and pictures (.bmp) under the names
// the editor will look for, each either missing, sound, cut off or damaged, and the page it is
// started with.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tests/soak/soak_random.h"

namespace pagedit::soak {

// The base names the session types into NAME: and the editor's own defaults ("vrn", "mok",
// and "" for a picture).
const std::vector<std::string>& SessionNames();

// The name with its ASCII letters in capitals, as a DOS disk gives names: the editor finds the
// same files under it.
std::string InCapitals(std::string name);

// Now and then also a second page of a name in capitals beside the first (KEP.VRN beside
// kep.vrn), which only a case-sensitive disk can hold: a name that could be either is neither.
void WriteOddFiles(const std::filesystem::path& folder, SoakRandom& random);

// A page as SAVE VRN writes one: bands of colour over a background, the whole screen in runs.
void WriteSavedPage(const std::filesystem::path& path, SoakRandom& random);

// The page a session starts with as `pagedit PAGE` opens it, in about half of the sessions: one
// of the folder's odd files, a good saved page written beside them, or a name that is not there.
// Empty: the session opens none. The name is the file's own, in the folder.
std::string WritePageToOpen(const std::filesystem::path& folder, SoakRandom& random);

}  // namespace pagedit::soak
