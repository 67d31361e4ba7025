// Forwarding frames to a SiDS server: the frames per second the sender keeps up with against a
// local HTTP server on the loopback (one POST per frame over one kept-alive connection, each
// frame's marker in the journal), and what a full queue of a million frames takes: the memory of
// its index, the size of its journal, and the time to read it back at a restart.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <chrono>
#include <fstream>

#include "forward/forwarder.h"
#include "net/curl_poster.h"
#include "support/http_test_server.h"
#include "support/test_session.h"

namespace morvik::bench {
namespace {

using namespace std::chrono_literals;

const SidsStation kStation{"DL1ABC", 49.73145, -8.95564, 99999};

// A frame of 100 bytes, as a telemetry beacon is.
std::vector<ForwardedFrame> Frames(std::int64_t count) {
  std::vector<ForwardedFrame> frames;
  frames.reserve(static_cast<std::size_t>(count));
  for (std::int64_t n = 0; n < count; ++n) {
    std::vector<std::uint8_t> ax25(100, 0x5A);
    for (int i = 0; i < 8; ++i)
      ax25[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(n >> (8 * i));
    frames.push_back({"2026-12-14 19:48:40.123", std::move(ax25)});
  }
  return frames;
}

ForwardJournal Opened(const std::string& folder) {
  auto opened = ForwardJournal::Open(folder);
  if (!std::holds_alternative<ForwardJournal>(opened)) std::abort();
  return std::move(std::get<ForwardJournal>(opened));
}

std::int64_t HeapInUse() {
  return static_cast<std::int64_t>(mallinfo2().uordblks);
}

std::int64_t ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  std::int64_t size = 0;
  std::int64_t resident = 0;
  statm >> size >> resident;
  return resident * ::sysconf(_SC_PAGESIZE);
}

void BM_FramesSentToALocalServer(benchmark::State& state) {
  const std::int64_t count = state.range(0);
  const std::vector<ForwardedFrame> frames = Frames(count);
  testing::TempDir dir;
  testing::HttpTestServer server({testing::Reply(201)});
  CurlPosterSettings loopback;
  loopback.proxy = "";
  Forwarder forwarder(Opened(dir.Path()), std::make_unique<CurlPoster>(loopback), server.Url(),
                      kStation);
  for (auto _ : state) {
    if (forwarder.Enqueue(frames)) state.SkipWithError("the frames could not be queued");
    if (!forwarder.WaitUntilEmpty(std::chrono::steady_clock::now() + 300s))
      state.SkipWithError("the frames were not sent");
  }
  if (forwarder.Status().sent != state.iterations() * count || server.Connections() != 1)
    state.SkipWithError("not every frame was sent once over one connection");
  state.SetItemsProcessed(state.iterations() * count);
  state.counters["frames/s"] =
      benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_FramesSentToALocalServer)->Arg(20'000)->Unit(benchmark::kMillisecond)->UseRealTime();

// Queues a million frames in batches of ten thousand (one sync each), as a long outage of the
// server would leave them, and reads the queue back as a restart does.
void BM_FullQueue(benchmark::State& state) {
  const std::int64_t count = static_cast<std::int64_t>(kForwardQueueMost);
  constexpr std::int64_t kBatch = 10'000;
  const std::vector<ForwardedFrame> batch = Frames(kBatch);
  for (auto _ : state) {
    testing::TempDir dir;
    {
      ForwardJournal journal = Opened(dir.Path());
      for (std::int64_t n = 0; n < count; n += kBatch) {
        if (!std::holds_alternative<AppendReport>(journal.Append(kStation, batch)))
          state.SkipWithError("the frames could not be queued");
      }
    }
    state.PauseTiming();
    malloc_trim(0);
    const std::int64_t heapBefore = HeapInUse();
    const std::int64_t residentBefore = ResidentBytes();
    state.ResumeTiming();
    const auto started = std::chrono::steady_clock::now();
    ForwardJournal journal = Opened(dir.Path());
    const std::chrono::duration<double> reading = std::chrono::steady_clock::now() - started;
    state.PauseTiming();
    if (journal.PendingCount() != kForwardQueueMost) state.SkipWithError("frames are missing");
    state.counters["index_bytes_per_frame"] =
        static_cast<double>(HeapInUse() - heapBefore) / static_cast<double>(count);
    state.counters["resident_MiB_growth"] =
        static_cast<double>(ResidentBytes() - residentBefore) / (1 << 20);
    state.counters["journal_MiB"] = static_cast<double>(journal.FileBytes()) / (1 << 20);
    state.counters["read_back_s"] = reading.count();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FullQueue)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace
}  // namespace morvik::bench
