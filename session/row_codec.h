// Rows of colour numbers packed in runs, so an undo step costs what it changed: a byte holds
// the colour in its high four bits and a run of 1 to 15 in its low four; a low half of 0 is
// followed by the run's length in 16 bits. Never larger than the rows themselves.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace pagedit {

std::vector<std::uint8_t> PackRows(std::span<const std::uint8_t> pixels);
// False when the packed bytes do not give exactly out.size() pixels.
bool UnpackRows(std::span<const std::uint8_t> packed, std::span<std::uint8_t> out);

}  // namespace pagedit
