// The drawing that every pass or command leans on: the frame, and a full-screen image copy.
#include <benchmark/benchmark.h>

#include "editor/frame.h"

namespace pagedit {
namespace {

void BM_DrawFrame(benchmark::State& run) {
  Surface screen;
  for (auto _ : run) DrawFrame(screen, HomeFrame);
}
BENCHMARK(BM_DrawFrame);

void BM_FullScreenGetAndPutImage(benchmark::State& run) {
  Surface screen;
  ImageBuffer image(screen.imagesize(0, 0, 639, 479));
  for (auto _ : run) {
    screen.getimage(0, 0, 639, 479, image);
    screen.putimage(0, 0, image, COPY_PUT);
    benchmark::DoNotOptimize(image.data());
  }
}
BENCHMARK(BM_FullScreenGetAndPutImage);

}  // namespace
}  // namespace pagedit
