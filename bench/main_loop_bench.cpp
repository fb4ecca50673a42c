// One idle pass of the main loop in script mode: no key, no mouse movement; the waits return
// at once on the virtual clock, so what is measured is the pass's own work.
#include <benchmark/benchmark.h>

#include "bench/bench_editor.h"

namespace pagedit {
namespace {

void BM_IdlePass(benchmark::State& run) {
  BenchEditor editor;
  for (auto _ : run) benchmark::DoNotOptimize(editor.Pass());
}
BENCHMARK(BM_IdlePass);

}  // namespace
}  // namespace pagedit
