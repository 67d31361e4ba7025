// Fragment intake at scale: every header fragment asks whether its file is already catalogued.
#include <benchmark/benchmark.h>

#include "decoding/frame_state.h"
#include "downloads/fragment_intake.h"
#include "support/frame_builder.h"

namespace {

using namespace morvik;

// Header fragments of up to 65536 file IDs, each announced many times.
void BM_AddHeaderFragments(benchmark::State& state) {
  const std::int64_t count = state.range(0);
  std::vector<testing::Bytes> frames;
  for (std::int64_t i = 0; i < 4096; ++i) {
    frames.push_back(testing::HeaderFragment(static_cast<std::uint16_t>(i * 40503 % 65536), 192,
                                             192 * 10, {}, "img/pic.jpg"));
  }
  for (auto _ : state) {
    FragmentIntake intake;
    FrameState frame;
    for (std::int64_t i = 0; i < count; ++i) {
      frame.TakeAx25Frame(frames[static_cast<std::size_t>(i) % frames.size()]);
      intake.Add(frame);
    }
    benchmark::DoNotOptimize(intake.Catalogue().Entries().size());
  }
  state.SetItemsProcessed(count * state.iterations());
}
BENCHMARK(BM_AddHeaderFragments)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
