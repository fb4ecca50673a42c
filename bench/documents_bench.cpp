// SAVE and LOAD of a screen file: a typical page (text and a few figures) and the worst case,
// where every pixel differs from its neighbours and each one is a record (about 307 000).
// Saved into a folder on the disk (the data is synced before the rename, the folder after it)
// and into one in memory, which shows the cost of the scan and the writing without the disk's.
// The picture reader on a pointer-sized picture, one as large as the screen, and a large one
// (4000 x 4000 pixels, 8 MB) of which the screen shows only a corner.
// A name looked up in any case of its letters in a folder of many files: what a name typed in
// NAME: that no file has yet costs, as the session reads the page's file at each new name.
// The look at the worst page's file that the window's focus, the 30-s tick and every ending make:
// one stat while its identity is the one known, the whole file read only once it moved.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "editor/picture_file.h"
#include "formats/screen_file.h"
#include "host/file_identity.h"
#include "host/found_file_name.h"

namespace pagedit {
namespace {

enum Page { Typical = 0, Worst = 1 };
enum Folder { OnDisk = 0, InMemory = 1 };

void DrawTypicalPage(Surface& screen) {
  screen.setbkcolor(7);
  screen.setcolor(12);
  for (int row = 0; row < 30; ++row)
    screen.outtextxy(13, 33 + 10 * row,
                     "Egy sor sz\x94veg a lapon, ahogy a felhaszn\xA0l\xA2 beg\x82pelte.");
  screen.setcolor(1);
  screen.setlinestyle(SOLID_LINE, 0, THICK_WIDTH);
  screen.rectangle(420, 60, 600, 180);
  screen.circle(500, 300, 70);
  screen.setfillstyle(SOLID_FILL, 14);
  screen.bar(430, 380, 590, 430);
}

void DrawWorstPage(Surface& screen) {
  for (int y = 0; y < ScreenHeight; ++y)
    for (int x = 0; x < ScreenWidth; ++x) screen.putpixel(x, y, 1 + (x + y) % 2);
}

std::string ScratchFolder(Folder folder) {
  const std::filesystem::path base = folder == InMemory && std::filesystem::is_directory("/dev/shm")
                                         ? "/dev/shm"
                                         : std::filesystem::temp_directory_path();
  std::string pattern = (base / "pagedit-bench-XXXXXX").string();
  if (!mkdtemp(pattern.data())) std::abort();
  return pattern;
}

void DrawPage(Surface& screen, std::int64_t page) {
  if (page == Typical)
    DrawTypicalPage(screen);
  else
    DrawWorstPage(screen);
}

void SetLabel(benchmark::State& run) {
  run.SetLabel(std::string(run.range(0) == Typical ? "typical page" : "worst case") +
               (run.range(1) == InMemory ? ", in memory" : ", on disk"));
}

void BM_SaveScreen(benchmark::State& run) {
  Surface screen;
  DrawPage(screen, run.range(0));
  const std::string folder = ScratchFolder(static_cast<Folder>(run.range(1)));
  const std::string name = folder + "/page.vrn";
  for (auto _ : run)
    if (!SaveScreen(screen, name)) run.SkipWithError("the save failed");
  SetLabel(run);
  run.counters["bytes"] = static_cast<double>(std::filesystem::file_size(name));
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SaveScreen)
    ->ArgsProduct({{Typical, Worst}, {OnDisk, InMemory}})
    ->Unit(benchmark::kMicrosecond);

void BM_LoadScreen(benchmark::State& run) {
  Surface screen;
  DrawPage(screen, run.range(0));
  const std::string folder = ScratchFolder(static_cast<Folder>(run.range(1)));
  const std::string name = folder + "/page.vrn";
  SaveScreen(screen, name);
  for (auto _ : run)
    if (!LoadScreen(screen, name)) run.SkipWithError("the load failed");
  SetLabel(run);
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_LoadScreen)
    ->ArgsProduct({{Typical, Worst}, {OnDisk, InMemory}})
    ->Unit(benchmark::kMicrosecond);

// A 4-bit picture of stripes; entry 0 is the transparent one.
std::vector<std::uint8_t> StripedPicture(std::int32_t width, std::int32_t height) {
  const std::int32_t row_length = (width * 4 + 31) / 32 * 4;
  std::vector<std::uint8_t> bytes(118 + static_cast<std::size_t>(row_length) * height);
  const auto put = [&bytes](std::size_t offset, std::uint32_t value, int size) {
    for (int index = 0; index < size; ++index)
      bytes[offset + index] = static_cast<std::uint8_t>(value >> 8 * index);
  };
  put(0, 19778, 2);
  put(18, static_cast<std::uint32_t>(width), 4);
  put(22, static_cast<std::uint32_t>(height), 4);
  put(26, 1, 2);
  put(28, 4, 2);
  for (int index = 1; index < 16; ++index) put(54 + 4 * index, 0x00102030u * index, 4);
  for (std::size_t offset = 118; offset < bytes.size(); ++offset)
    bytes[offset] = static_cast<std::uint8_t>(offset * 17);
  return bytes;
}

void BM_DrawBmpFile(benchmark::State& run) {
  const auto width = static_cast<std::int32_t>(run.range(0)),
             height = static_cast<std::int32_t>(run.range(1));
  const std::string folder = ScratchFolder(InMemory);
  const std::string name = folder + "/picture.bmp";
  const std::vector<std::uint8_t> bytes = StripedPicture(width, height);
  std::ofstream(name, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  Surface screen;
  for (auto _ : run)
    if (!DrawBmpFile(screen, name, 0, 0)) run.SkipWithError("the picture was refused");
  run.counters["file bytes"] = static_cast<double>(bytes.size());
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_DrawBmpFile)
    ->Args({32, 32})
    ->Args({640, 480})
    ->Args({4000, 4000})
    ->Unit(benchmark::kMicrosecond);

void BM_FoundFileName(benchmark::State& run) {
  const std::string folder = ScratchFolder(OnDisk);
  for (std::int64_t file = 0; file < run.range(0); ++file)
    std::ofstream(folder + "/PAGE" + std::to_string(file) + ".VRN").put('\0');
  const std::string missing = folder + "/nincs.vrn", capitals = folder + "/page7.vrn";
  for (auto _ : run) {
    benchmark::DoNotOptimize(FoundFileName(missing));
    benchmark::DoNotOptimize(FoundFileName(capitals));
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_FoundFileName)->Arg(10)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Arg 0: the file as known (nothing read); 1: its identity moved, the same bytes (read whole).
void BM_CheckKnownFile(benchmark::State& run) {
  const std::string folder = ScratchFolder(OnDisk), page = folder + "/page.vrn";
  Surface screen;
  DrawWorstPage(screen);
  SaveScreen(screen, page);
  KnownFile known = KnowFile(page);
  const bool moved = run.range(0) == 1;
  for (auto _ : run) {
    if (moved) known.Identity->ModifiedNanoseconds ^= 1;
    benchmark::DoNotOptimize(CheckKnownFile(known));
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_CheckKnownFile)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace pagedit
