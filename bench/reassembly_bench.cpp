// Reassembling one file of 999 fragments out of a FragmentStore of a million entries (many files,
// duplicates, and the header fragments of other IDs), and "auto generate" over a catalogue of many
// files.
#include <benchmark/benchmark.h>

#include "app/session.h"
#include "downloads/reassembly.h"
#include "support/frame_builder.h"
#include "support/test_session.h"

namespace {

using namespace morvik;

FragmentStore FragmentStoreOf(std::int64_t entries) {
  FragmentStore store;
  const testing::Bytes payload(192, 0x42);
  for (std::int64_t i = 0; store.Size() < static_cast<std::size_t>(entries); ++i) {
    // Every fourth entry belongs to the file reassembled, each of its fragments arriving about
    // 250 times; the others to 300 other files.
    const bool ours = i % 4 == 0;
    const auto fileId = static_cast<std::uint16_t>(ours ? 0x0A1F : 0x1000 + i % 300);
    store.Append(testing::FragmentFrame(fileId, static_cast<int>(i / 4 % 999), payload));
  }
  return store;
}

void BM_AssembleFile(benchmark::State& state) {
  const FragmentStore store = FragmentStoreOf(state.range(0));
  testing::TempDir folder;
  const CatalogueEntry entry{FileId{0x0A1F}, "pic.jpg", 191808};
  testing::QuietProgress progress;
  for (auto _ : state) {
    Reassembly reassembly;
    reassembly.Assemble(entry, FragmentsByFile(store), folder.Path() + "/", progress);
    reassembly.CheckSize(entry, folder.Path() + "/");
    benchmark::DoNotOptimize(reassembly.FileFragments().size());
  }
  state.SetItemsProcessed(state.range(0) * state.iterations());
}
BENCHMARK(BM_AssembleFile)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond);

// Every announced file of a catalogue of up to 65536 files, each of a header and one fragment: the
// store is read once per command, so the time grows with the files, not with their square.
void BM_AssembleAllFiles(benchmark::State& state) {
  const std::int64_t files = state.range(0);
  testing::TempDir inputs;
  testing::KissRecording recording;
  const testing::Bytes payload(100, 0x42);
  for (std::int64_t i = 0; i < files; ++i) {
    const auto fileId = static_cast<std::uint16_t>(i);
    recording.Frame(testing::HeaderFragment(fileId, 192, 100, {}, "f.bin"));
    recording.Frame(testing::FragmentFrame(fileId, 0, payload));
  }
  recording.WriteTo(inputs.File("many.kss"));
  testing::TestSession session;
  session.LoadKiss({inputs.File("many.kss")});
  for (auto _ : state) session->AssembleAllFiles();
  state.SetItemsProcessed(files * state.iterations());
}
BENCHMARK(BM_AssembleAllFiles)->Arg(1'000)->Arg(8'000)->Arg(65'536)->Unit(benchmark::kMillisecond);

}  // namespace
