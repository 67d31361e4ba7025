// The preview's work: choosing a file out of a FragmentStore of up to a million entries, following
// a live batch of new frames, and deciding and showing the largest file fragment numbers reach
// (192,000 bytes) as text and as hex.
#include <benchmark/benchmark.h>

#include "downloads/file_kind.h"
#include "downloads/image_plan.h"
#include "downloads/preview_text.h"
#include "downloads/received_file.h"
#include "support/frame_builder.h"

namespace {

using namespace morvik;

constexpr std::uint32_t kLargestNumbered = 192000;

// Every fourth entry belongs to the file previewed, each of its fragments arriving many times; the
// others to 300 other files.
FragmentStore FragmentStoreOf(std::int64_t entries) {
  FragmentStore store;
  testing::Bytes payload(192, 'a');
  payload[100] = '\n';
  for (std::int64_t i = 0; store.Size() < static_cast<std::size_t>(entries); ++i) {
    const bool ours = i % 4 == 0;
    const auto fileId = static_cast<std::uint16_t>(ours ? 0x0A1F : 0x1000 + i % 300);
    store.Append(testing::FragmentFrame(fileId, static_cast<int>(i / 4 % 1000), payload));
  }
  return store;
}

void BM_ChooseFile(benchmark::State& state) {
  const FragmentStore store = FragmentStoreOf(state.range(0));
  for (auto _ : state) {
    ReceivedFile file(FileId{0x0A1F}, kLargestNumbered);
    file.Take(store);
    benchmark::DoNotOptimize(file.BytesMissing());
  }
  state.SetItemsProcessed(state.range(0) * state.iterations());
}
BENCHMARK(BM_ChooseFile)->Arg(10'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

// A batch of 50 new frames, 10 of them new fragments of the file, after a year of others.
void BM_FollowLiveBatch(benchmark::State& state) {
  FragmentStore store = FragmentStoreOf(1'000'000);
  ReceivedFile file(FileId{0x0A1F}, kLargestNumbered);
  file.Take(store);
  const testing::Bytes smaller(192, ' ');  // sorts first: each one changes the file
  int number = 0;
  for (auto _ : state) {
    state.PauseTiming();
    for (int i = 0; i < 50; ++i) {
      const bool ours = i % 5 == 0;
      store.Append(testing::FragmentFrame(ours ? 0x0A1F : 0x2000, number++ % 1000, smaller));
    }
    state.ResumeTiming();
    benchmark::DoNotOptimize(file.Take(store));
  }
}
BENCHMARK(BM_FollowLiveBatch)->Unit(benchmark::kMicrosecond);

struct LargestFile {
  LargestFile() {
    FragmentStore store;
    testing::Bytes payload(192, 'a');
    payload[100] = '\n';
    for (int n = 0; n < 1000; ++n) {
      if (n % 7 != 3) store.Append(testing::FragmentFrame(0x0A1F, n, payload));
    }
    file.Take(store);
  }
  ReceivedFile file{FileId{0x0A1F}, kLargestNumbered};
};

void BM_KindOfLargestFile(benchmark::State& state) {
  const LargestFile largest;
  for (auto _ : state) {
    benchmark::DoNotOptimize(KindOfFile(largest.file.Bytes(), largest.file.Gaps()));
    benchmark::DoNotOptimize(PlanImage("jpeg", largest.file.Bytes(), largest.file.Gaps()));
  }
}
BENCHMARK(BM_KindOfLargestFile)->Unit(benchmark::kMicrosecond);

void BM_TextOfLargestFile(benchmark::State& state) {
  const LargestFile largest;
  for (auto _ : state)
    benchmark::DoNotOptimize(TextPreview(largest.file.Bytes(), largest.file.Gaps(), "utf-8"));
}
BENCHMARK(BM_TextOfLargestFile)->Unit(benchmark::kMicrosecond);

void BM_HexOfLargestFile(benchmark::State& state) {
  const LargestFile largest;
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        HexPreview(largest.file.Bytes(), largest.file.Gaps(), largest.file.AnnouncedSize()));
  }
}
BENCHMARK(BM_HexOfLargestFile)->Unit(benchmark::kMicrosecond);

}  // namespace
