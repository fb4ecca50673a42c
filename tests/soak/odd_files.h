// The folder a soak session runs in: pages (.vrn, .rpg) and pictures (.bmp) under the names
// the editor will look for, each either missing, sound, cut off or damaged.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tests/soak/soak_random.h"

namespace pagedit::soak {

// The base names the session types into NAME: and the editor's own defaults ("vrn", "mok",
// and "" for a picture).
const std::vector<std::string>& SessionNames();

void WriteOddFiles(const std::filesystem::path& folder, SoakRandom& random);

}  // namespace pagedit::soak
