// The ways out to InfluxDB and to analysis: the line protocol of a year (a million records of 44
// fields) next to today's CSV export of the same records in the same run, the analysis CSV and
// JSON, and pushes to a real influxd on this machine (Debian's influxdb, started by the benchmark
// on a loopback port): the sample pass, and a year, with the points per second influxd takes and
// what the program itself spends per point (own_cpu_ns_per_point) beside influxd's CPU time; and
// the live push through its queue on disk: points handed over as the link hands them (one record
// a call, or many), and a queue that filled while influxd was down, sent once it is back.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "decoding/timestamp_frame.h"
#include "export/analysis_exports.h"
#include "export/line_protocol.h"
#include "export/line_protocol_export.h"
#include "export/record_exports.h"
#include "influx/influx_push.h"
#include "influx/influxd_server.h"
#include "influx/live_push.h"
#include "influx/point_journal.h"
#include "net/curl_poster.h"
#include "support/test_paths.h"
#include "support/test_session.h"
#include "view/record_view.h"

namespace {

using namespace morvik;
using Clock = std::chrono::steady_clock;

// Records of frames whose fields hold pseudo-random bytes, as telemetry does, one a second.
RecordStore ManyRecords(std::int64_t count) {
  RecordStore records;
  std::uint32_t seed = 1;
  FrameState frame;
  std::vector<std::uint8_t> ax25(kLastFieldIndex - 1);
  for (std::int64_t r = 0; r < count; ++r) {
    for (std::uint8_t& byte : ax25) {
      seed = seed * 1664525 + 1013904223;
      byte = static_cast<std::uint8_t>(seed >> 24);
    }
    frame.TakeAx25Frame(ax25);
    frame.SetTimestamp(UtcTimeText(1773483660 + r).View());
    records.Append(frame, static_cast<double>(r % 360));
  }
  return records;
}

void FileCounters(benchmark::State& state, const std::string& path) {
  const auto bytes = std::filesystem::file_size(path);
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes) * state.iterations());
  state.counters["file_MB"] = static_cast<double>(bytes) / 1e6;
}

// Today's CSV export ("Write CSV File"), the measure the line protocol is held to.
void BM_CsvExport(benchmark::State& state) {
  const RecordStore records = ManyRecords(state.range(0));
  testing::TempDir folder;
  const std::string input = folder.File("pass.kss");
  ChannelRows channels;
  InitChannelLabels(channels);
  const NumberFormat format;
  for (auto _ : state) benchmark::DoNotOptimize(WriteCsvExport({input, channels, records, format}));
  FileCounters(state, folder.File("pass.csv"));
}

void BM_LineProtocolExport(benchmark::State& state) {
  const RecordStore records = ManyRecords(state.range(0));
  const TextLog beacons;
  testing::TempDir folder;
  const std::string input = folder.File("pass.kss");
  for (auto _ : state) {
    benchmark::DoNotOptimize(WriteLineProtocolExport(input, {records, beacons, "local", {}, {}}));
  }
  FileCounters(state, folder.File("pass.lp"));
}

void BM_DataCsvExport(benchmark::State& state) {
  const RecordStore records = ManyRecords(state.range(0));
  testing::TempDir folder;
  const std::string input = folder.File("pass.kss");
  for (auto _ : state) benchmark::DoNotOptimize(WriteDataCsvExport({input, records, {}, {}}));
  FileCounters(state, folder.File("pass_data.csv"));
}

void BM_JsonExport(benchmark::State& state) {
  const RecordStore records = ManyRecords(state.range(0));
  testing::TempDir folder;
  const std::string input = folder.File("pass.kss");
  for (auto _ : state) benchmark::DoNotOptimize(WriteJsonExport({input, records, {}, {}}));
  FileCounters(state, folder.File("pass.json"));
}

// The batches of a push made and let go, without a server: what a push costs the program before
// the network.
void BM_LineProtocolBatches(benchmark::State& state) {
  const RecordStore records = ManyRecords(state.range(0));
  const TextLog beacons;
  for (auto _ : state) {
    LineProtocolBatches batches({records, beacons, "local", {}, {}});
    std::string batch;
    while (batches.Next(batch)) benchmark::DoNotOptimize(batch.data());
  }
  state.SetItemsProcessed(state.range(0) * state.iterations());
}

BENCHMARK(BM_CsvExport)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LineProtocolExport)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DataCsvExport)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JsonExport)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LineProtocolBatches)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

double ProcessCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The CPU time a process has used, from /proc/<pid>/stat (utime and stime, fields 14 and 15).
double ChildCpuSeconds(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  std::istringstream fields(text.substr(text.rfind(')') + 2));
  std::string field;
  double ticks = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i >= 14) ticks += std::stod(field);
  }
  return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

PushReport PushTo(const testing::InfluxdServer& server, const LineProtocolSources& sources) {
  LineProtocolBatches batches(sources);
  CurlPoster http;
  return PushLines(http, {server.Url(), "morvik"},
                   [&batches](std::string& batch) { return batches.Next(batch); });
}

// Pushes sources to a fresh influxd per iteration, into a database it creates or, again, into one
// that holds the same points; the time of that push alone is measured.
void Push(benchmark::State& state, const LineProtocolSources& sources, bool again = false) {
  std::int64_t points = 0;
  double ownCpu = 0;
  double serverCpu = 0;
  double seconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    testing::InfluxdServer server;
    if (!server.Running()) {
      state.SkipWithError(("no InfluxDB server: " + server.Problem()).c_str());
      return;
    }
    if (again && !PushTo(server, sources).Complete()) {
      state.SkipWithError("the first push failed");
      return;
    }
    const double serverBefore = ChildCpuSeconds(server.Pid());
    const double ownBefore = ProcessCpuSeconds();
    const auto start = Clock::now();
    state.ResumeTiming();
    LineProtocolBatches batches(sources);
    CurlPoster http;
    const PushReport report =
        PushLines(http, {server.Url(), "morvik"},
                  [&batches](std::string& batch) { return batches.Next(batch); });
    state.PauseTiming();
    seconds += std::chrono::duration<double>(Clock::now() - start).count();
    ownCpu += ProcessCpuSeconds() - ownBefore;
    serverCpu += ChildCpuSeconds(server.Pid()) - serverBefore;
    if (!report.Complete()) {
      state.SkipWithError(report.error.c_str());
      return;
    }
    points += report.pointsWritten;
    state.ResumeTiming();
  }
  state.counters["points"] = static_cast<double>(points) / static_cast<double>(state.iterations());
  state.counters["points_per_s"] = static_cast<double>(points) / seconds;
  state.counters["own_cpu_ns_per_point"] = ownCpu / static_cast<double>(points) * 1e9;
  state.counters["influxd_cpu_ns_per_point"] = serverCpu / static_cast<double>(points) * 1e9;
  state.counters["own_cpu_share"] = ownCpu / seconds;
}

void BM_PushSamplePass(benchmark::State& state) {
  testing::TestSession session;
  session.LoadKiss({testing::ExamplesDir() + "/pass.kss"});
  const FrameDecoder& decoder = InspectState(*session).decoder;
  Push(state, {decoder.Records(), decoder.BeaconLog(), "local", {}, {}}, state.range(0) == 1);
}

void BM_PushYear(benchmark::State& state) {
  const RecordStore records = ManyRecords(state.range(0));
  const TextLog beacons;
  Push(state, {records, beacons, "local", {}, {}});
}

// 0: into a new database, which the push creates; 1: again, into the database that holds them.
BENCHMARK(BM_PushSamplePass)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_PushYear)->Arg(1'000'000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The lines of records one by one, as the session hands them to the live push.
std::vector<std::string> RecordLines(const RecordStore& records) {
  const TextLog beacons;
  const LineProtocol lines({records, beacons, "local", {}, {}});
  std::vector<std::string> each(static_cast<std::size_t>(records.RecordCount()));
  for (std::int64_t r = 1; r <= records.RecordCount(); ++r)
    lines.AppendRecord(each[static_cast<std::size_t>(r - 1)], r);
  return each;
}

std::unique_ptr<LiveInfluxPush> LivePushTo(const std::string& url, const std::string& folder) {
  auto journal = PointJournal::Open(folder);
  if (std::holds_alternative<PointJournalProblem>(journal)) return nullptr;
  return std::make_unique<LiveInfluxPush>(
      std::move(std::get<PointJournal>(journal)), InfluxTarget{url, "morvik"},
      std::make_unique<CurlPoster>(),
      LivePushTimings{std::chrono::milliseconds(20), std::chrono::milliseconds(200)});
}

// Records handed to the live push range(1) at a time while influxd runs, until every point is
// in: the points per second through the queue, and what a call of Push costs the session's
// thread (its lines synced to the disk).
void BM_LivePush(benchmark::State& state) {
  const RecordStore records = ManyRecords(state.range(0));
  const std::vector<std::string> each = RecordLines(records);
  const auto perCall = static_cast<std::size_t>(state.range(1));
  double seconds = 0;
  double pushSeconds = 0;
  double ownCpu = 0;
  std::int64_t calls = 0;
  for (auto _ : state) {
    state.PauseTiming();
    testing::InfluxdServer server;
    if (!server.Running()) {
      state.SkipWithError(("no InfluxDB server: " + server.Problem()).c_str());
      return;
    }
    testing::TempDir folder;
    const auto live = LivePushTo(server.Url(), folder.Path());
    const double ownBefore = ProcessCpuSeconds();
    const auto start = Clock::now();
    state.ResumeTiming();
    std::string lines;
    for (std::size_t i = 0; i < each.size(); i += perCall) {
      lines.clear();
      for (std::size_t j = i; j < std::min(each.size(), i + perCall); ++j) lines += each[j];
      const auto before = Clock::now();
      live->Push(lines);
      pushSeconds += std::chrono::duration<double>(Clock::now() - before).count();
      ++calls;
    }
    const bool sent = live->WaitUntilSent(std::chrono::minutes(10));
    state.PauseTiming();
    seconds += std::chrono::duration<double>(Clock::now() - start).count();
    ownCpu += ProcessCpuSeconds() - ownBefore;
    if (!sent || live->Status().sent != records.RecordCount()) {
      state.SkipWithError(("not every point was sent: " + live->Status().lastError).c_str());
      return;
    }
    state.ResumeTiming();
  }
  const double points = static_cast<double>(records.RecordCount() * state.iterations());
  state.counters["points_per_s"] = points / seconds;
  state.counters["push_us_per_call"] = pushSeconds / static_cast<double>(calls) * 1e6;
  state.counters["own_cpu_ns_per_point"] = ownCpu / points * 1e9;
}

// A queue of range(0) points that filled while influxd was down, sent once it is back.
void BM_LivePushDrain(benchmark::State& state) {
  const RecordStore records = ManyRecords(state.range(0));
  const std::vector<std::string> each = RecordLines(records);
  double seconds = 0;
  std::int64_t journalBytes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    testing::InfluxdServer server;
    if (!server.Running()) {
      state.SkipWithError(("no InfluxDB server: " + server.Problem()).c_str());
      return;
    }
    server.Stop();
    testing::TempDir folder;
    {
      const auto live = LivePushTo(server.Url(), folder.Path());
      std::string lines;
      for (std::size_t i = 0; i < each.size(); i += 100) {
        lines.clear();
        for (std::size_t j = i; j < std::min(each.size(), i + 100); ++j) lines += each[j];
        live->Push(lines);
      }
    }
    journalBytes = static_cast<std::int64_t>(
        std::filesystem::file_size(folder.File(std::string(PointJournal::kJournalName))));
    if (!server.Start()) {
      state.SkipWithError(("influxd did not start again: " + server.Problem()).c_str());
      return;
    }
    const auto start = Clock::now();
    state.ResumeTiming();
    const auto live = LivePushTo(server.Url(), folder.Path());
    const bool sent = live->WaitUntilSent(std::chrono::minutes(10));
    state.PauseTiming();
    seconds += std::chrono::duration<double>(Clock::now() - start).count();
    if (!sent || live->Status().sent != records.RecordCount()) {
      state.SkipWithError(("not every point was sent: " + live->Status().lastError).c_str());
      return;
    }
    state.ResumeTiming();
  }
  state.counters["points_per_s"] =
      static_cast<double>(records.RecordCount() * state.iterations()) / seconds;
  state.counters["journal_MB"] = static_cast<double>(journalBytes) / 1e6;
}

// A day of a TNC at one record a second handed over one by one and in hundreds; a hundred
// thousand points queued while influxd was away.
BENCHMARK(BM_LivePush)
    ->Args({86'400, 1})
    ->Args({86'400, 100})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_LivePushDrain)
    ->Arg(100'000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
