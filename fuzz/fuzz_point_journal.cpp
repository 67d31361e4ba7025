// Any bytes as the live push's queue on disk (influx/points.journal), as a later run of the
// program finds it: it opens whatever its content, draining it hands out only whole points, no
// more than it restored, and the journal it leaves opens again with what was queued last.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <variant>

#include "fuzz_session.h"
#include "influx/point_journal.h"

namespace {

void Check(bool holds) {
  if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace morvik;
  const std::string folder = fuzzing::Workspace().File("influx");
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  fuzzing::WriteInput("influx/points.journal", data, size);
  {
    auto opened = PointJournal::Open(folder, {.most = 500, .rewriteAbove = 1 << 12});
    Check(std::holds_alternative<PointJournal>(opened));
    PointJournal& journal = std::get<PointJournal>(opened);
    const std::int64_t restored = journal.PendingPoints();
    Check(restored == journal.Recovery().restored && restored <= 500);
    std::int64_t handedOut = 0;
    while (journal.PendingPoints() > 0) {
      const auto oldest = journal.Oldest(64);
      if (const auto* batch = std::get_if<PointBatch>(&oldest)) {
        Check(batch->points > 0 && batch->lines.back() == '\n' &&
              std::count(batch->lines.begin(), batch->lines.end(), '\n') == batch->points);
        handedOut += batch->points;
        Check(journal.MarkSent(batch->lastSequence).points == batch->points);
      } else {
        Check(journal.MarkDropped(*journal.OldestSequence(), "unreadable").points > 0);
      }
    }
    Check(handedOut <= restored);
    Check(std::holds_alternative<std::int64_t>(journal.Append("telemetry uptime=1 1\n")));
  }
  const auto again = PointJournal::Open(folder);
  Check(std::holds_alternative<PointJournal>(again) &&
        std::get<PointJournal>(again).PendingPoints() == 1);
  return 0;
}
