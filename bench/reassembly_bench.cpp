// Reassembling one file of 999 fragments out of a FragmentStore of a million entries: many files,
// duplicates, and the header fragments of other IDs.
#include <benchmark/benchmark.h>

#include "downloads/reassembly.h"
#include "support/frame_builder.h"
#include "support/test_session.h"

namespace {

using namespace morvik;

std::vector<std::string> FragmentStoreOf(std::int64_t entries) {
  std::vector<std::string> store;
  store.reserve(static_cast<std::size_t>(entries));
  const testing::Bytes payload(192, 0x42);
  for (std::int64_t i = 0; store.size() < static_cast<std::size_t>(entries); ++i) {
    // Every fourth entry belongs to the file reassembled, each of its fragments arriving about
    // 250 times; the others to 300 other files.
    const bool ours = i % 4 == 0;
    const auto fileId = static_cast<std::uint16_t>(ours ? 0x0A1F : 0x1000 + i % 300);
    store.push_back(
        testing::HexText(testing::FragmentFrame(fileId, static_cast<int>(i / 4 % 999), payload)));
  }
  return store;
}

class NoEvents final : public EventPump {
 public:
  void LetPendingEventsRun() override { ++calls; }
  std::int64_t calls = 0;
};

void BM_AssembleFile(benchmark::State& state) {
  const std::vector<std::string> store = FragmentStoreOf(state.range(0));
  testing::TempDir folder;
  NoEvents events;
  for (auto _ : state) {
    Reassembly reassembly;
    LoadProgress progress;
    std::string statusLine;
    OpenCatalogueEntry("0A1F | pic.jpg | 191808", reassembly,
                       {store, folder.Path() + "/", progress, statusLine, events});
    benchmark::DoNotOptimize(reassembly.fileFragments.size());
  }
  state.SetItemsProcessed(state.range(0) * state.iterations());
}
BENCHMARK(BM_AssembleFile)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
