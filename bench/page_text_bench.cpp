// pagedit --text of one page: the screen file loaded as LOAD VRN draws it, then every cell of
// the grid matched against the font. The full page has a glyph in every cell, each in its own
// ink on its own paper; the worst case is two colours in every cell, none of them a glyph.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "editor/home_values.h"
#include "formats/screen_file.h"
#include "text/page_text.h"
#include "text/typing.h"

namespace pagedit {
namespace {

enum Page { FullOfText = 0, TwoColoursEverywhere = 1 };

void DrawFullPageOfText(Surface& screen) {
  int code = '!';
  for (int y = FirstRowY; y <= LastRowY; y += RowHeight)
    for (int x = HomeLineStartX; x <= HomeRightMargin - 3; x += CellWidth) {
      const int paper = code % 3, ink = 4 + code % 11;
      screen.setfillstyle(SOLID_FILL, paper);
      screen.bar(x, y, x + 6, y + 7);
      screen.setcolor(ink);
      const char glyph = static_cast<char>(code);
      screen.outtextxy(x, y, std::string_view(&glyph, 1));
      code = code == '~' ? '!' : code + 1;
    }
}

void DrawTwoColoursEverywhere(Surface& screen) {
  for (int y = 0; y < ScreenHeight; ++y)
    for (int x = 0; x < ScreenWidth; ++x) screen.putpixel(x, y, 1 + (x + y) % 2);
}

std::string SavedPage(std::int64_t page) {
  const std::filesystem::path base = std::filesystem::is_directory("/dev/shm")
                                         ? "/dev/shm"
                                         : std::filesystem::temp_directory_path();
  std::string pattern = (base / "pagedit-bench-XXXXXX").string();
  if (!mkdtemp(pattern.data())) std::abort();
  Surface screen;
  if (page == FullOfText)
    DrawFullPageOfText(screen);
  else
    DrawTwoColoursEverywhere(screen);
  const std::string file = pattern + "/page.vrn";
  if (!SaveScreen(screen, file)) std::abort();
  return file;
}

void BM_TextOfPage(benchmark::State& run) {
  const std::string file = SavedPage(run.range(0));
  for (auto _ : run) {
    Surface screen;
    if (!LoadScreen(screen, file)) std::abort();
    benchmark::DoNotOptimize(PageText(screen));
  }
  run.SetLabel(run.range(0) == FullOfText ? "a glyph in every cell" : "two colours in every cell");
  std::filesystem::remove_all(std::filesystem::path(file).parent_path());
}
BENCHMARK(BM_TextOfPage)->Arg(FullOfText)->Arg(TwoColoursEverywhere)->Unit(benchmark::kMicrosecond);

// The reading alone, as a copy in the window does it on the page it already holds.
void BM_ReadTextOfFullPage(benchmark::State& run) {
  Surface screen;
  DrawFullPageOfText(screen);
  for (auto _ : run) benchmark::DoNotOptimize(PageText(screen));
}
BENCHMARK(BM_ReadTextOfFullPage)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace pagedit
