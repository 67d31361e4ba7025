// The CSV and Mag exports of a million records, next to writing a file of the same size, the least
// an export must do.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "export/record_exports.h"
#include "io/output_file.h"
#include "support/test_session.h"
#include "view/record_view.h"

namespace {

using namespace morvik;

// Records of frames whose fields hold pseudo-random bytes, as telemetry does.
RecordStore ManyRecords(std::int64_t count) {
  RecordStore records;
  std::uint32_t seed = 1;
  FrameState frame;
  frame.SetTimestamp("2026-03-14 10:21:07");
  std::vector<std::uint8_t> ax25(kLastFieldIndex - 1);
  for (std::int64_t r = 0; r < count; ++r) {
    for (std::uint8_t& byte : ax25) {
      seed = seed * 1664525 + 1013904223;
      byte = static_cast<std::uint8_t>(seed >> 24);
    }
    frame.TakeAx25Frame(ax25);
    records.Append(frame, static_cast<double>(r % 360));
  }
  return records;
}

template <std::optional<ExportWritten> (*Export)(const ExportSources&)>
void BM_Export(benchmark::State& state, const char* suffix) {
  const RecordStore records = ManyRecords(state.range(0));
  testing::TempDir folder;
  const std::string input = folder.File("pass.kss");
  ChannelRows channels;
  InitChannelLabels(channels);
  const NumberFormat format;
  for (auto _ : state) benchmark::DoNotOptimize(Export({input, channels, records, format}));
  const auto bytes = std::filesystem::file_size(folder.File(std::string("pass") + suffix));
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes) * state.iterations());
  state.counters["file_MB"] = static_cast<double>(bytes) / 1e6;

  // Writing the same number of bytes as they are.
  const std::string block(1 << 20, 'x');
  const auto start = std::chrono::steady_clock::now();
  OutputFile plain(folder.File("plain.bin"));
  plain.Open();
  for (std::uintmax_t written = 0; written < bytes; written += block.size()) plain.Write(block);
  plain.Commit();
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  state.counters["plain_write_MB/s"] = static_cast<double>(bytes) / seconds / 1e6;
}

void BM_CsvExport(benchmark::State& state) {
  BM_Export<WriteCsvExport>(state, ".csv");
}
void BM_MagExport(benchmark::State& state) {
  BM_Export<WriteMagExport>(state, "_mag.csv");
}
BENCHMARK(BM_CsvExport)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MagExport)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

}  // namespace
