// Pictures of any colours onto the 16: mapping a photo-like picture as large as the screen
// (smooth gradients, texture and noise, so that the error diffusion works everywhere), and
// pagedit --import of a 4000 x 3000 JPEG run as its own process, with its peak memory (the
// largest resident set, from the system) as the counter peak_MB: as stored (argument 1), and
// with an Exif segment that turns it a quarter round (6), as a phone's photo held upright.
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "formats/picture_mapping.h"
#include "tests/picture_files.h"

namespace pagedit {
namespace {

std::uint8_t Channel(double value) {
  return static_cast<std::uint8_t>(std::clamp(value, 0.0, 255.0));
}

// Sky-like gradients, a wavy texture and a fixed noise, as RGBA.
std::vector<std::uint8_t> PhotoLikePixels(int width, int height) {
  std::vector<std::uint8_t> rgba(std::size_t{4} * static_cast<std::size_t>(width) *
                                 static_cast<std::size_t>(height));
  std::uint32_t noise = 12345;
  std::size_t at = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      noise = noise * 1664525u + 1013904223u;
      const double grain = static_cast<double>(noise >> 24) / 16.0 - 8.0;
      const double fx = double(x) / width, fy = double(y) / height;
      const double wave = 40.0 * std::sin(fx * 23.0 + std::cos(fy * 17.0) * 3.0);
      rgba[at++] = Channel(60 + 150 * fx + wave + grain);
      rgba[at++] = Channel(90 + 120 * fy - wave / 2 + grain);
      rgba[at++] = Channel(200 - 140 * fx * fy + wave + grain);
      rgba[at++] = 255;
    }
  }
  return rgba;
}

void BM_MapPhotoOntoSixteenColours(benchmark::State& state) {
  const std::vector<std::uint8_t> rgba = PhotoLikePixels(ScreenWidth, ScreenHeight);
  const std::array<DisplayColour, 16> palette = Surface().ShownColours();
  std::vector<std::uint8_t> colours(ScreenWidth);
  for (auto _ : state) {
    PaletteMapping mapping(palette, ScreenWidth);
    for (int y = 0; y < ScreenHeight; ++y) {
      mapping.MapRow(
          std::span(rgba).subspan(std::size_t{4} * ScreenWidth * static_cast<std::size_t>(y),
                                  4 * ScreenWidth),
          colours);
      benchmark::DoNotOptimize(colours.data());
    }
  }
}
BENCHMARK(BM_MapPhotoOntoSixteenColours)->Unit(benchmark::kMillisecond);

// Written once into the build's folder for the benchmarks, at JPEG quality 90.
std::filesystem::path LargeJpeg() {
  const std::filesystem::path folder = std::filesystem::path(PAGEDIT_BENCH_FILES) / "pictures";
  const std::filesystem::path jpeg = folder / "photo-4000x3000.jpg";
  if (std::filesystem::exists(jpeg)) return jpeg;
  std::filesystem::create_directories(folder);
  std::vector<std::uint8_t> rgba = PhotoLikePixels(4000, 3000);
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), 4000, 3000, 32, 4 * 4000,
                                                            SDL_PIXELFORMAT_RGBA32);
  if (!surface || IMG_SaveJPG(surface, jpeg.c_str(), 90) != 0) std::abort();
  SDL_FreeSurface(surface);
  return jpeg;
}

// The large JPEG with an Exif segment naming that orientation, written once beside it.
std::filesystem::path LargeJpegTurned(std::uint16_t orientation) {
  const std::filesystem::path stored = LargeJpeg();
  if (orientation == 1) return stored;
  const std::filesystem::path turned =
      stored.parent_path() / ("photo-4000x3000-" + std::to_string(orientation) + ".jpg");
  if (std::filesystem::exists(turned)) return turned;
  std::ifstream in(stored, std::ios::binary);
  const Bytes jpeg{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const Bytes bytes = WithSegment(jpeg, ExifSegment(Tiff(false, {OrientationEntry(orientation)})));
  std::ofstream(turned, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  return turned;
}

// The largest resident set of the child, in megabytes; -1 when it failed.
double RunImport(const std::filesystem::path& jpeg, const std::filesystem::path& out) {
  const pid_t child = fork();
  if (child == 0) {
    // Every run writes the one page again, and its name stays off the benchmark's output.
    const int nowhere = open("/dev/null", O_WRONLY);
    if (nowhere < 0 || dup2(nowhere, STDOUT_FILENO) < 0) _exit(127);
    execl(PAGEDIT_BINARY, PAGEDIT_BINARY, "--import", "--force", jpeg.c_str(), "--out", out.c_str(),
          static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (child < 0 || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) ||
      WEXITSTATUS(status) != 0)
    return -1;
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_ImportLargeJpeg(benchmark::State& state) {
  const std::filesystem::path jpeg = LargeJpegTurned(static_cast<std::uint16_t>(state.range(0)));
  const std::filesystem::path out = jpeg.parent_path() / "imported";
  double peak = 0;
  for (auto _ : state) {
    const double used = RunImport(jpeg, out);
    if (used < 0) {
      state.SkipWithError("pagedit --import failed");
      return;
    }
    peak = std::max(peak, used);
  }
  state.counters["peak_MB"] = peak;
}
BENCHMARK(BM_ImportLargeJpeg)->Arg(1)->Arg(6)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace pagedit
