#include "influx/influx_push.h"

#include <algorithm>
#include <optional>
#include <thread>

#include "influx/influx_writer.h"

namespace morvik {

namespace {

using Clock = std::chrono::steady_clock;

// How often a wait lets pending events run.
constexpr std::chrono::milliseconds kEventSlice{50};

void Wait(std::chrono::milliseconds wait, WorkProgress* progress) {
  const Clock::time_point end = Clock::now() + wait;
  for (Clock::time_point now = Clock::now(); now < end; now = Clock::now()) {
    if (progress != nullptr) progress->LetPendingEventsRun();
    std::this_thread::sleep_for(std::min<Clock::duration>(end - now, kEventSlice));
  }
}

std::string DurationText(std::chrono::milliseconds duration) {
  if (duration.count() % 1000 == 0) return std::to_string(duration.count() / 1000) + " s";
  return std::to_string(duration.count()) + " ms";
}

std::int64_t LineCount(const std::string& lines) {
  return std::count(lines.begin(), lines.end(), '\n');
}

}  // namespace

PushReport PushLines(HttpPoster& http, const InfluxTarget& target, const LineBatches& next,
                     const PushTimings& timings, WorkProgress* progress) {
  PushReport report;
  InfluxWriter writer(http, target);
  std::string batch;
  while (next(batch)) {
    std::optional<Clock::time_point> giveUpAt;
    std::chrono::milliseconds wait = timings.firstWait;
    for (;;) {
      const ReplyVerdict verdict = writer.Write(batch);
      report.createdDatabase = writer.CreatedDatabase();
      if (verdict.meaning == ReplyMeaning::kTaken) break;
      if (verdict.meaning != ReplyMeaning::kTryAgain) {
        report.error = verdict.message;
        return report;
      }
      const Clock::time_point now = Clock::now();
      if (!giveUpAt) giveUpAt = now + timings.giveUpAfter;
      if (now >= *giveUpAt) {
        report.error =
            verdict.message + " (tried again for " + DurationText(timings.giveUpAfter) + ")";
        return report;
      }
      Wait(std::min(wait, std::chrono::duration_cast<std::chrono::milliseconds>(*giveUpAt - now)),
           progress);
      wait *= 2;
      ++report.retries;
    }
    report.pointsWritten += LineCount(batch);
    ++report.batches;
    if (progress != nullptr) {
      progress->SetValue(report.pointsWritten);
      progress->LetPendingEventsRun();
    }
  }
  return report;
}

}  // namespace morvik
