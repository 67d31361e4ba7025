// The archive at scale: importing a year of frames (1,000,000, as ../shared/peer/gen_kiss.py
// writes them when it is there, else a year of passes made here), importing it again, opening one
// pass of an archive of 5,000,000 frames, reading the year back in time order next to reading
// the KISS capture of the same frames, and the archive's size against the capture's; the same
// through the session's commands: open-archive of the year next to open-kiss, open-pass of the
// large archive.
//
// usage: archive_bench [--benchmark_filter=...]; MORVIK_PEER names the peer's folder (default
// ../shared/peer beside the clone), MORVIK_ARCHIVE_BENCH_FRAMES the size of the large archive
// (default 5,000,000).
#include <benchmark/benchmark.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/archive_commands.h"
#include "app/load_commands.h"
#include "archive/archive.h"
#include "archive/file_import.h"
#include "bench_recordings.h"
#include "decoding/frame_decoder.h"
#include "decoding/timestamp_frame.h"
#include "input/kiss_file_reader.h"
#include "support/process.h"
#include "support/test_paths.h"
#include "support/test_session.h"

namespace {

using namespace morvik;

constexpr std::int64_t kYearFrames = 1'000'000;
constexpr std::int64_t kPassFrames = 190;           // a pass of nine and a half minutes
constexpr std::int64_t kFrameSpacing = 3'000;       // ms between frames of a pass
constexpr std::int64_t kPassSpacing = 6'000'000;    // 100 minutes between passes
constexpr std::int64_t kStart = 1'767'225'600'000;  // 2026-01-01 00:00:00 UTC

std::int64_t FrameTime(std::int64_t k) {
  return kStart + k / kPassFrames * kPassSpacing + k % kPassFrames * kFrameSpacing + k * 37 % 1000;
}

std::uint64_t FileSize(const std::string& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 ? static_cast<std::uint64_t>(status.st_size) : 0;
}

// The archive and what SQLite keeps beside it.
std::uint64_t ArchiveSize(const std::string& path) {
  return FileSize(path) + FileSize(path + "-wal");
}

// A year of passes as a KISS capture: each frame after a binary timestamp frame of its
// millisecond, as software decoders stamp frames.
void WritePassesRecording(const std::string& path, std::int64_t frames) {
  testing::KissRecording recording;
  const auto bytes = bench::MixedSatelliteFrames(frames);
  for (std::int64_t k = 0; k < frames; ++k) {
    const auto time = static_cast<std::uint64_t>(FrameTime(k));
    testing::Bytes stamp = {kTimestampCommand};
    for (int shift = 56; shift >= 0; shift -= 8) {
      stamp.push_back(static_cast<std::uint8_t>(time >> shift));
    }
    recording.RawBytes(testing::Concat({{0xC0}, testing::KissEscape(stamp), {0xC0}}));
    recording.Frame(bytes[static_cast<std::size_t>(k)]);
  }
  recording.WriteTo(path);
}

// The year's recording: gen_kiss.py's when the peer is beside the clone, else the passes.
struct YearRecording {
  testing::TempDir folder;
  std::string path = folder.File("year.kss");
  std::string madeBy;

  YearRecording() {
    const char* folder = std::getenv("MORVIK_PEER");
    const std::string peer =
        (folder != nullptr ? std::string(folder) : testing::SourceDir() + "/../shared/peer") +
        "/gen_kiss.py";
    if (std::filesystem::exists(peer) && std::filesystem::exists("/usr/bin/python3")) {
      const auto made =
          testing::RunProgram("/usr/bin/python3", {peer, std::to_string(kYearFrames), path});
      if (made.exitCode == 0) {
        madeBy = "gen_kiss.py";
        return;
      }
    }
    WritePassesRecording(path, kYearFrames);
    madeBy = "passes";
  }
};

YearRecording& Year() {
  static YearRecording year;
  return year;
}

std::unique_ptr<Archive> OpenAt(const std::string& path, bool check = true) {
  ArchiveOptions options;
  options.path = path;
  options.checkWhenOpened = check;
  auto opening = Archive::Open(options);
  if (!opening.archive) std::abort();
  return std::move(opening.archive);
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_ImportYear(benchmark::State& state) {
  YearRecording& year = Year();
  testing::QuietProgress progress;
  double passSeconds = 0;
  double ratio = 0;
  std::int64_t frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    testing::TempDir folder;
    auto archive = OpenAt(folder.File("archive.sqlite"));
    state.ResumeTiming();
    const auto report = ImportFile(*archive, year.path, {}, progress);
    const auto start = std::chrono::steady_clock::now();
    const auto passes = archive->Passes();
    passSeconds += SecondsSince(start);
    state.PauseTiming();
    if (!report.Complete() || passes.index() != 0) std::abort();
    frames = report.added.frames;
    archive.reset();  // the last connection folds the WAL into the file
    ratio = static_cast<double>(ArchiveSize(folder.File("archive.sqlite"))) /
            static_cast<double>(FileSize(year.path));
    state.ResumeTiming();
  }
  state.SetLabel(year.madeBy);
  state.counters["frames"] = static_cast<double>(frames);
  state.counters["passes_s"] = passSeconds / static_cast<double>(state.iterations());
  state.counters["archive/kiss"] = ratio;
  state.counters["kiss_MB"] = static_cast<double>(FileSize(year.path)) / 1e6;
}
BENCHMARK(BM_ImportYear)->Unit(benchmark::kSecond)->Iterations(2)->UseRealTime();

// The archive's own share of an import: a year of receptions added in batches, no file read.
void BM_AddYear(benchmark::State& state) {
  const auto bytes = bench::MixedSatelliteFrames(40'000);
  std::vector<Reception> receptions;
  for (std::int64_t k = 0; k < kYearFrames; ++k) {
    receptions.push_back({bytes[static_cast<std::size_t>(k % 40'000)],
                          "local",
                          {FrameTime(k), true},
                          "/home/user/captures/2026.kss"});
  }
  for (auto _ : state) {
    state.PauseTiming();
    testing::TempDir folder;
    auto archive = OpenAt(folder.File("archive.sqlite"));
    state.ResumeTiming();
    for (std::size_t first = 0; first < receptions.size(); first += kImportBatchReceptions) {
      const auto batch =
          std::span(receptions)
              .subspan(first, std::min(kImportBatchReceptions, receptions.size() - first));
      if (archive->Add(batch).index() != 0) std::abort();
    }
    state.PauseTiming();
    archive.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_AddYear)->Unit(benchmark::kSecond)->Iterations(2)->UseRealTime();

void BM_ImportYearAgain(benchmark::State& state) {
  YearRecording& year = Year();
  testing::QuietProgress progress;
  testing::TempDir folder;
  auto archive = OpenAt(folder.File("archive.sqlite"));
  ImportFile(*archive, year.path, {}, progress);
  for (auto _ : state) {
    const auto report = ImportFile(*archive, year.path, {}, progress);
    if (!report.alreadyImported) std::abort();
  }
}
BENCHMARK(BM_ImportYearAgain)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// The large archive, made once: frames in passes of 190, every frame heard by one station and
// every tenth by SatNOGS too.
struct LargeArchive {
  testing::TempDir folder;
  std::string path = folder.File("archive.sqlite");
  std::int64_t frames = 0;
  double buildSeconds = 0;

  LargeArchive() {
    const char* wanted = std::getenv("MORVIK_ARCHIVE_BENCH_FRAMES");
    frames = wanted != nullptr ? std::atoll(wanted) : 5'000'000;
    const auto start = std::chrono::steady_clock::now();
    auto archive = OpenAt(path);
    constexpr std::int64_t kBatch = 100'000;
    const auto bytes = bench::MixedSatelliteFrames(40'000);
    std::vector<Reception> receptions;
    for (std::int64_t first = 0; first < frames; first += kBatch) {
      receptions.clear();
      for (std::int64_t k = first; k < std::min(frames, first + kBatch); ++k) {
        const auto& frame = bytes[static_cast<std::size_t>(k % 40'000)];
        receptions.push_back({frame, "DL1ABC", {FrameTime(k), true}, "tcp://localhost:8001"});
        if (k % 10 == 0) {
          receptions.push_back(
              {frame, "SatNOGS", {FrameTime(k) / 1000 * 1000 + 1000, false}, "satnogs"});
        }
      }
      if (archive->Add(receptions).index() != 0) std::abort();
    }
    if (archive->Passes().index() != 0) std::abort();
    buildSeconds = SecondsSince(start);
  }
};

LargeArchive& Large() {
  static LargeArchive large;
  return large;
}

// Each frame as a load takes it: a timestamp frame when its second differs from the frame
// before, then the frame after a KISS command byte.
class ArchivedFrameFeed {
 public:
  explicit ArchivedFrameFeed(FrameDecoder& decoder) : decoder_(decoder) {}

  void Take(const ArchivedFrame& frame) {
    const std::int64_t second = frame.time.milliseconds / 1000;
    if (second != second_) {
      second_ = second;
      const TimestampFrame stamp(UtcTimeText(second));
      decoder_.Take({FrameOrigin::kKiss, stamp.Bytes(), {}, false});
    }
    kiss_.resize(1 + frame.ax25.size());
    std::copy(frame.ax25.begin(), frame.ax25.end(), kiss_.begin() + 1);
    decoder_.Take({FrameOrigin::kKiss, kiss_, {}, false});
  }

 private:
  FrameDecoder& decoder_;
  std::int64_t second_ = INT64_MIN;
  testing::Bytes kiss_ = {0};
};

void BM_OpenArchive(benchmark::State& state) {
  LargeArchive& large = Large();
  for (auto _ : state) {
    auto archive = OpenAt(large.path, state.range(0) != 0);
    benchmark::DoNotOptimize(archive.get());
  }
  state.counters["frames"] = static_cast<double>(large.frames);
  state.counters["build_s"] = large.buildSeconds;
  state.counters["archive_MB"] = static_cast<double>(ArchiveSize(large.path)) / 1e6;
}
BENCHMARK(BM_OpenArchive)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// open-pass N: the passes, then the frames of one of them into a decoder, as a load takes them.
void BM_OpenOnePass(benchmark::State& state) {
  LargeArchive& large = Large();
  auto archive = OpenAt(large.path, false);
  std::int64_t taken = 0;
  for (auto _ : state) {
    const auto passes = std::get<std::vector<ArchivePass>>(archive->Passes());
    const ArchivePass& pass = passes[passes.size() / 2];
    FrameDecoder decoder;
    ArchivedFrameFeed feed(decoder);
    taken = 0;
    archive->ForEachFrame(pass.startMilliseconds, pass.endMilliseconds,
                          [&](const ArchivedFrame& frame) {
                            feed.Take(frame);
                            ++taken;
                            return true;
                          });
    benchmark::DoNotOptimize(decoder.Records().RecordCount());
  }
  state.counters["pass_frames"] = static_cast<double>(taken);
  state.counters["archive_frames"] = static_cast<double>(large.frames);
}
BENCHMARK(BM_OpenOnePass)->Unit(benchmark::kMillisecond)->UseRealTime();

// The year read back in time order into a decoder, next to the KISS capture of the same frames.
class DecoderSink final : public FrameSink {
 public:
  void TakeFrame(const ReceivedFrame& frame) override { decoder.Take(frame); }
  FrameDecoder decoder;
};

struct YearArchive {
  testing::TempDir folder;
  std::string path = folder.File("archive.sqlite");
  YearArchive() {
    testing::QuietProgress progress;
    auto archive = OpenAt(path);
    ImportFile(*archive, Year().path, {}, progress);
    // The passes up to date, as the first look at them after the import leaves them.
    if (archive->Passes().index() != 0) std::abort();
  }
};

YearArchive& YearInArchive() {
  static YearArchive year;
  return year;
}

void BM_ReadYearFromArchive(benchmark::State& state) {
  auto archive = OpenAt(YearInArchive().path, false);
  std::int64_t records = 0;
  for (auto _ : state) {
    auto decoder = std::make_unique<FrameDecoder>();
    ArchivedFrameFeed feed(*decoder);
    archive->ForEachFrame(INT64_MIN, INT64_MAX, [&](const ArchivedFrame& frame) {
      if (state.range(0) != 0) feed.Take(frame);
      return true;
    });
    records = decoder->Records().RecordCount();
    state.PauseTiming();
    decoder.reset();
    state.ResumeTiming();
  }
  state.SetLabel(state.range(0) == 0 ? "frames only" : "decoded");
  state.counters["records"] = static_cast<double>(records);
}
BENCHMARK(BM_ReadYearFromArchive)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReadYearFromKiss(benchmark::State& state) {
  testing::QuietProgress progress;
  std::int64_t records = 0;
  for (auto _ : state) {
    auto sink = std::make_unique<DecoderSink>();
    ReadKissFile(Year().path, *sink, progress);
    records = sink->decoder.Records().RecordCount();
    state.PauseTiming();
    sink.reset();
    state.ResumeTiming();
  }
  state.SetLabel("decoded");
  state.counters["records"] = static_cast<double>(records);
}
BENCHMARK(BM_ReadYearFromKiss)->Unit(benchmark::kMillisecond)->UseRealTime();

// open-kiss itself (the load command with its window texts), for the scale of the two above.
void BM_OpenKissCommand(benchmark::State& state) {
  testing::TempDir home;
  for (auto _ : state) {
    bench::QuietSeams quiet;
    auto session = std::make_unique<SessionState>(ProgramPaths{home.Path()}, '.');
    LoadKissFiles({Year().path}, *session, quiet.seams);
    benchmark::DoNotOptimize(session->decoder.Records().RecordCount());
    state.PauseTiming();
    session.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OpenKissCommand)->Unit(benchmark::kMillisecond)->UseRealTime();

// open-archive of the year through the session, as the window and morvik-batch run it: the same
// load as BM_OpenKissCommand's, of the same frames.
void BM_OpenArchiveCommand(benchmark::State& state) {
  YearArchive& year = YearInArchive();
  const std::string home = std::filesystem::path(year.path).parent_path().string();
  std::int64_t records = 0;
  for (auto _ : state) {
    state.PauseTiming();
    bench::QuietSeams quiet;
    auto session = std::make_unique<SessionState>(ProgramPaths{home}, '.');
    StartArchive(*session, quiet.seams);
    state.ResumeTiming();
    if (!OpenArchiveSpan(UtcSpan{}, *session, quiet.seams)) std::abort();
    records = session->decoder.Records().RecordCount();
    state.PauseTiming();
    session.reset();
    state.ResumeTiming();
  }
  state.counters["records"] = static_cast<double>(records);
}
BENCHMARK(BM_OpenArchiveCommand)->Unit(benchmark::kMillisecond)->UseRealTime();

// open-pass through the session on the archive of 5,000,000 frames: the passes, then one pass
// loaded as a load does, from an archive opened as the program opens it.
void BM_OpenPassCommand(benchmark::State& state) {
  LargeArchive& large = Large();
  const std::string home = std::filesystem::path(large.path).parent_path().string();
  bench::QuietSeams quiet;
  auto session = std::make_unique<SessionState>(ProgramPaths{home}, '.');
  const auto start = std::chrono::steady_clock::now();
  StartArchive(*session, quiet.seams);
  const double startSeconds = SecondsSince(start);
  for (auto _ : state) {
    if (!OpenArchivePass(state.range(0), *session, quiet.seams)) std::abort();
  }
  state.counters["records"] = static_cast<double>(session->decoder.Records().RecordCount());
  state.counters["archive_frames"] = static_cast<double>(large.frames);
  state.counters["start_s"] = startSeconds;
}
BENCHMARK(BM_OpenPassCommand)->Arg(1)->Arg(13'000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
