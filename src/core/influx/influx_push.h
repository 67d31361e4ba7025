// A push of points to InfluxDB ("push-influx URL DATABASE"): batches of line protocol written in
// turn (influx_writer.h). A batch the server refuses (a 4xx, a partial write too) stops the push
// with the server's message; no answer or a failing server (5xx) is tried again after a wait that
// doubles, for up to a minute from the first failure, and then stops it the same way. Points of the
// same measurement, tags and time replace each other, so a push of the same records again adds
// nothing.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "influx/influx_target.h"
#include "net/http_poster.h"
#include "seams/work_progress.h"

namespace morvik {

struct PushTimings {
  std::chrono::milliseconds firstWait{1'000};  // then twice as long each time
  std::chrono::milliseconds giveUpAfter{60'000};
};

// Fills batch with the next batch's lines (each ending in LF), replacing what it held; false when
// none is left.
using LineBatches = std::function<bool(std::string& batch)>;

// What a push did, for the session to show.
struct PushReport {
  std::int64_t pointsWritten = 0;  // the lines of the batches the server took whole
  std::int64_t batches = 0;        // batches taken
  bool createdDatabase = false;
  std::int64_t retries = 0;  // attempts made again after no answer or a failing server
  // Why the push stopped before its end, naming the server ("... refused the points: partial
  // write: ..."); empty when every batch was written.
  std::string error;

  bool Complete() const { return error.empty(); }
};

// Writes every batch of next in turn. progress, when given, is told the points written after
// each batch, and lets pending events run then and while waiting.
PushReport PushLines(HttpPoster& http, const InfluxTarget& target, const LineBatches& next,
                     const PushTimings& timings = {}, WorkProgress* progress = nullptr);

}  // namespace morvik
