// Fragment intake at scale: every header fragment asks whether its file is already catalogued.
#include <benchmark/benchmark.h>

#include "decoding/frame_state.h"
#include "downloads/fragment_intake.h"
#include "support/frame_builder.h"

namespace {

using namespace morvik;

void TakeIn(const testing::Bytes& ax25, FrameState& frame) {
  frame.frameLength = static_cast<int>(ax25.size()) + 1;
  for (std::size_t i = 0; i < ax25.size(); ++i)
    frame.frameBuffer[static_cast<int>(i) + 2] = ax25[i];
  BuildFrameHexText(frame);
}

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
      TakeIn(frames[static_cast<std::size_t>(i) % frames.size()], frame);
      AddFragment(frame, intake);
    }
    benchmark::DoNotOptimize(intake.fileCatalogue.Entries().size());
  }
  state.SetItemsProcessed(count * state.iterations());
}
BENCHMARK(BM_AddHeaderFragments)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
