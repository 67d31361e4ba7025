// The queue of the points waiting to be pushed live to InfluxDB, on disk in a folder of its own
// (the caller's, ProgramFolder/influx/), so that points queued while the server cannot be reached
// survive a crash, a kill or a restart of the program:
//
//   points.journal  an append-only journal of records (io/framed_record.h, mark "MIP1"): a batch
//                   of points (its sequence number and its lines of line protocol), the batches
//                   sent up to a sequence number, the batches dropped up to one and why
//   points.lock     locked (flock) while a program uses the queue: a second one is refused; a
//                   file of its own, since the journal is replaced when it is rewritten
//
// A torn tail left by a crash is recognised and cut, a damaged record skipped, never read as
// points. Batches are on the disk (fdatasync) before Append returns, one sync for all the lines of
// a call. The markers of batches sent are not synced: after a crash the points of a batch whose
// marker was lost are written again, which adds nothing to InfluxDB (a point of the same
// measurement, tags and time replaces the one it had).
//
// The queue holds at most kPointQueueMost points; beyond it the oldest batches are dropped and
// counted. Only an index of the pending batches is kept in memory (24 bytes a batch); their lines
// stay on the disk until they are sent. When nothing is pending the journal is emptied; when what
// was sent takes far more of it than what waits, it is rewritten under a temporary name and
// renamed.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "io/io_error.h"

namespace morvik {

inline constexpr std::int64_t kPointQueueMost = 1'000'000;
// Why the queue drops its oldest points.
inline constexpr std::string_view kPointQueueFullReason = "the queue was full";

struct PointJournalLimits {
  std::int64_t most = kPointQueueMost;
  // The journal is rewritten when it is larger than this and more than four times as large as the
  // records of the points that wait.
  std::int64_t rewriteAbove = 64 << 20;
};

struct PointJournalProblem {
  std::string path;  // the file or folder that could not be opened, locked or written
  IoError error;

  // Another program (or another queue of this one) pushes from this folder.
  bool HeldByAnotherProgram() const;
};

// What opening the queue found.
struct PointRecovery {
  std::int64_t restored = 0;       // points pending
  std::int64_t tornTailBytes = 0;  // cut from the end: a record a crash left half written
  std::int64_t damagedBytes = 0;   // skipped before the end (the journal is rewritten then)
  std::int64_t pushedOut = 0;      // the oldest points dropped since the queue held more
};

// The oldest pending points, for one write.
struct PointBatch {
  std::uint64_t lastSequence = 0;  // of the last of its journal's batches
  std::int64_t points = 0;         // 0: nothing is pending
  std::string lines;               // each ending in LF
};

// What a marker did.
struct PointsMarked {
  std::int64_t points = 0;  // the pending points it concerned
  // They are no longer pending, but the marker could not be written (or the journal tidied).
  std::optional<PointJournalProblem> problem;
};

class PointJournal {
 public:
  static constexpr std::string_view kJournalName = "points.journal";
  static constexpr std::string_view kLockName = "points.lock";

  // Makes the folder when missing, locks it and reads the journal back (cutting a torn tail).
  static std::variant<PointJournal, PointJournalProblem> Open(
      const std::string& folder, const PointJournalLimits& limits = {});

  PointJournal(PointJournal&&) noexcept;
  PointJournal& operator=(PointJournal&&) noexcept;
  ~PointJournal();

  std::string JournalPath() const;
  const PointRecovery& Recovery() const;
  std::int64_t PendingPoints() const;
  std::int64_t FileBytes() const;

  // Queues the lines of lines (each ending in LF; empty lines are left out) and syncs them. Beyond
  // the bound the oldest pending points are dropped: how many is returned. On an error none of the
  // lines is queued; a line longer than a record can hold is such an error (EINVAL).
  std::variant<std::int64_t, IoError> Append(std::string_view lines);

  // The oldest pending batches of the journal, whole, together at most mostPoints points (the
  // first whatever its size); points 0 when none is pending.
  // A batch that cannot be read ends them before it; an error when it is the oldest.
  std::variant<PointBatch, IoError> Oldest(std::int64_t mostPoints) const;
  std::optional<std::uint64_t> OldestSequence() const;

  // Every pending batch up to sequence through is sent, or dropped for reason. Batches no longer
  // pending (pushed out while they were being sent) stay as they are.
  PointsMarked MarkSent(std::uint64_t through);
  PointsMarked MarkDropped(std::uint64_t through, std::string_view reason);

 private:
  struct State;
  explicit PointJournal(std::unique_ptr<State> state);

  std::unique_ptr<State> state_;
};

}  // namespace morvik
