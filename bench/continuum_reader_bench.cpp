// Reading Continuum files of 100,000 keys: plain time texts, and keys written to collide under
// the standard library's unkeyed string hash. Both must take about the same time.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "input/continuum_reader.h"
#include "support/colliding_keys.h"
#include "support/frame_builder.h"
#include "support/test_session.h"

namespace {

using namespace morvik;

// Key i is i milliseconds after midnight: 61,001 gives 00:01:01.001. Texts repeat only from
// 86,400,000 on, where the hour wraps to 00.
std::vector<std::string> PlainKeys(std::size_t count) {
  std::vector<std::string> keys;
  for (std::size_t i = 0; i < count; ++i) {
    char text[32];
    std::snprintf(text, sizeof text, "2026-03-14 %02zu:%02zu:%02zu.%03zu", i / 3600000 % 24,
                  i / 60000 % 60, i / 1000 % 60, i % 1000);
    keys.push_back(text);
  }
  return keys;
}

// Both benchmarks write the same level on every line, so their files differ in the keys alone.
void ReadFileOfKeys(benchmark::State& state, const std::vector<std::string>& keys) {
  testing::TempDir folder;
  std::string content;
  for (const std::string& key : keys) content += key + ";-98.5\r\n";
  const std::string path = folder.File("levels.csv");
  testing::WriteFile(path, content);
  const NumberFormat format;
  testing::QuietProgress progress;
  for (auto _ : state) {
    // New for each iteration, so every read starts empty instead of meeting the keys of the read
    // before.
    SignalSamples samples;
    ReadContinuumFile(path, samples, format, progress);
    benchmark::DoNotOptimize(samples.Size());
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(keys.size()) * state.iterations());
  state.SetBytesProcessed(static_cast<std::int64_t>(content.size()) * state.iterations());
}

void BM_ContinuumPlainKeys(benchmark::State& state) {
  ReadFileOfKeys(state, PlainKeys(static_cast<std::size_t>(state.range(0))));
}
BENCHMARK(BM_ContinuumPlainKeys)->Arg(100'000)->Unit(benchmark::kMillisecond);

// In a table using the standard hash these keys would share one bucket, each new one compared with
// those before it: about 5 billion comparisons for 100,000 keys.
void BM_ContinuumCollidingKeys(benchmark::State& state) {
  ReadFileOfKeys(state, testing::KeysWithOneStdHash(static_cast<std::size_t>(state.range(0))));
}
BENCHMARK(BM_ContinuumCollidingKeys)->Arg(100'000)->Unit(benchmark::kMillisecond);

}  // namespace
