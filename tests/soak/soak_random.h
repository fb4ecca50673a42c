// The soak's one source of chance: a seeded generator whose sequence is the same on every
// machine and library (splitmix64), so that a seed replays its session exactly.
#pragma once

#include <cstdint>
#include <vector>

namespace pagedit::soak {

class SoakRandom {
 public:
  explicit SoakRandom(std::uint64_t seed) : state_(seed) {}

  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15u);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return z ^ (z >> 31);
  }
  // first..last, both included.
  int Between(int first, int last) {
    return first + static_cast<int>(Next() % static_cast<std::uint64_t>(last - first + 1));
  }
  bool OneIn(int count) { return Between(1, count) == 1; }
  template <typename T>
  const T& Pick(const std::vector<T>& items) {
    return items[static_cast<std::size_t>(Between(0, static_cast<int>(items.size()) - 1))];
  }

 private:
  std::uint64_t state_;
};

}  // namespace pagedit::soak
