// pagedit --render --size 256, as a file manager's thumbnailer calls it, on the worst page: every
// pixel a run of its own in a colour unlike its neighbours', so that the loader reads about
// 307 000 records and the averaged picture compresses as badly as a page can. The page is
// loaded, scaled and written as RGB PNG into a folder in memory; the scaling alone beside it.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "formats/png_writer.h"
#include "formats/screen_file.h"
#include "formats/screen_scaler.h"

namespace pagedit {
namespace {

void DrawNoisyPage(Surface& screen) {
  std::uint32_t seed = 12345;
  for (int y = 0; y < ScreenHeight; ++y) {
    int previous = -1;
    for (int x = 0; x < ScreenWidth; ++x) {
      seed = seed * 1664525u + 1013904223u;
      int colour = 1 + static_cast<int>((seed >> 24) % 15);
      if (colour == previous) colour = colour % 15 + 1;
      screen.putpixel(x, y, colour);
      previous = colour;
    }
  }
}

std::filesystem::path ScratchFolder() {
  const std::filesystem::path base = std::filesystem::is_directory("/dev/shm")
                                         ? "/dev/shm"
                                         : std::filesystem::temp_directory_path();
  std::string pattern = (base / "pagedit-thumbnail-XXXXXX").string();
  if (!mkdtemp(pattern.data())) std::abort();
  return pattern;
}

void RenderThumbnail(benchmark::State& run) {
  const std::filesystem::path folder = ScratchFolder();
  const std::string page = (folder / "worst.vrn").string(),
                    picture = (folder / "worst.png").string();
  Surface drawn;
  DrawNoisyPage(drawn);
  if (!SaveScreen(drawn, page)) std::abort();
  std::string error;
  for (auto _ : run) {
    Surface screen;
    if (!LoadScreen(screen, page) ||
        !WriteScaledScreenPng(screen, static_cast<int>(run.range(0)), picture, error))
      std::abort();
  }
  run.SetLabel(std::to_string(std::filesystem::file_size(page)) + " bytes of page");
  std::filesystem::remove_all(folder);
}
BENCHMARK(RenderThumbnail)->Arg(256)->Arg(128)->Unit(benchmark::kMillisecond);

void WriteThumbnail(benchmark::State& run) {
  const std::filesystem::path folder = ScratchFolder();
  Surface screen;
  DrawNoisyPage(screen);
  std::string error;
  for (auto _ : run)
    if (!WriteScaledScreenPng(screen, static_cast<int>(run.range(0)),
                              (folder / "worst.png").string(), error))
      std::abort();
  std::filesystem::remove_all(folder);
}
BENCHMARK(WriteThumbnail)->Arg(256)->Unit(benchmark::kMillisecond);

void ScaleScreen(benchmark::State& run) {
  Surface screen;
  DrawNoisyPage(screen);
  const int size = static_cast<int>(run.range(0));
  ScreenScaler scaler(screen, size);
  std::vector<std::uint8_t> row(static_cast<std::size_t>(scaler.Width()) * 3);
  for (auto _ : run)
    for (int y = 0; y < scaler.Height(); ++y) {
      scaler.Row(y, row.data());
      benchmark::DoNotOptimize(row.data());
    }
}
BENCHMARK(ScaleScreen)->Arg(256)->Arg(1280)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pagedit
