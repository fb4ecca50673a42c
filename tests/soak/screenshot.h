// The pages the program showed, read back from its screenshots.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace pagedit::soak {

// The screenshot's colour numbers, row after row; empty when it cannot be read.
std::vector<std::uint8_t> ScreenshotPixels(const std::filesystem::path& path);

}  // namespace pagedit::soak
