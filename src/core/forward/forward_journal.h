// The queue of the frames waiting to be forwarded, on disk in a folder of its own (the caller's,
// ProgramFolder/forward/), so that a crash, a kill or a power cut loses none of them:
//
//   queue.journal    an append-only journal of records: a station (who heard the frames queued
//                    after it, and where), a queued frame, a frame sent, a frame dropped and why
//   queue.lock       locked (flock) while a program uses the queue: a second one is refused; a
//                    file of its own, since the journal is replaced when it is rewritten
//   dropped.txt      the frames dropped, with their reasons, and dropped.old.txt (DroppedLog)
//
// Every record (journal_record.h) is framed by a mark, its kind and its length and closed by a
// CRC-32 of them, so that a torn tail left by a crash is recognised and cut, and a damaged record
// is skipped, never read as a frame. Queued frames are on the disk (fdatasync) before Append
// returns, one sync for all the frames of a call. The markers of sent and dropped frames are not
// synced one by one: after a crash a frame whose marker was lost is sent again (at least once,
// never lost).
//
// The queue holds at most kForwardQueueMost frames; beyond it the oldest are dropped ("queue
// full"), logged and counted. Only an index of the pending frames' places in the file is kept in
// memory (16 bytes a frame); their bytes stay on the disk until they are sent. When nothing is
// pending the journal is emptied; when what was sent takes far more of it than what waits, it is
// rewritten under a temporary name and renamed.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "forward/journal_record.h"
#include "forward/sids_request.h"
#include "io/io_error.h"

namespace morvik {

inline constexpr std::size_t kForwardQueueMost = 1'000'000;
// The longest frame and time text a queued frame may have (longer ones are refused).
inline constexpr std::size_t kForwardFrameMost = kRecordFrameMost;
inline constexpr std::size_t kForwardTimeMost = kRecordTimeMost;
inline constexpr std::size_t kForwardCallsignMost = kRecordCallsignMost;
// Why the queue drops its oldest frames.
inline constexpr std::string_view kQueueFullReason = "queue full";

struct JournalLimits {
  std::size_t most = kForwardQueueMost;
  // The journal is rewritten when it is larger than this and more than four times as large as the
  // records of the frames that wait.
  std::int64_t rewriteAbove = 64 << 20;
};

// A frame of the queue with the station that heard it.
struct PendingFrame {
  std::uint64_t sequence = 0;
  SidsStation station;
  ForwardedFrame frame;
};

// What opening the queue found.
struct JournalRecovery {
  std::size_t restored = 0;        // frames pending
  std::int64_t tornTailBytes = 0;  // cut from the end: a record a crash left half written
  std::int64_t damagedBytes = 0;   // skipped before the end (the journal is rewritten then)
  std::size_t pushedOut = 0;       // the oldest dropped since the queue held more than its most
};

struct JournalProblem {
  std::string path;  // the file that could not be opened or locked
  IoError error;

  // Another program (or another queue of this one) forwards from this folder.
  bool HeldByAnotherProgram() const;
};

struct AppendReport {
  std::size_t pushedOut = 0;  // the oldest frames dropped to keep the bound
  // The frames are queued, but the markers or the log lines of the frames pushed out could not
  // be written.
  std::optional<JournalProblem> problem;
};

class ForwardJournal {
 public:
  static constexpr std::string_view kJournalName = "queue.journal";
  static constexpr std::string_view kLockName = "queue.lock";
  static constexpr std::string_view kDroppedLogName = "dropped.txt";
  static constexpr std::string_view kOldDroppedLogName = "dropped.old.txt";

  // Makes the folder when missing, locks it, reads the journal back (cutting a torn tail) and
  // opens the dropped log.
  static std::variant<ForwardJournal, JournalProblem> Open(const std::string& folder,
                                                           const JournalLimits& limits = {});

  ForwardJournal(ForwardJournal&&) noexcept;
  ForwardJournal& operator=(ForwardJournal&&) noexcept;
  ~ForwardJournal();

  std::string JournalPath() const;
  std::string DroppedLogPath() const;
  const JournalRecovery& Recovery() const;
  std::size_t PendingCount() const;
  std::int64_t FileBytes() const;

  // Queues the frames, heard by station, and syncs them. Beyond the bound the oldest pending
  // frames are dropped. On an error none of the frames is queued; a frame's time longer than
  // kForwardTimeMost, its AX.25 frame longer than kForwardFrameMost or a callsign longer than
  // kForwardCallsignMost is such an error (EINVAL).
  std::variant<AppendReport, IoError> Append(const SidsStation& station,
                                             std::span<const ForwardedFrame> frames);

  // The oldest pending frame, read back from the journal; an error when nothing is pending or it
  // cannot be read.
  std::variant<PendingFrame, IoError> Oldest() const;
  std::optional<std::uint64_t> OldestSequence() const;

  // Marks a pending frame sent, or dropped with its reason (and logs it). A frame that is no
  // longer pending (pushed out while it was being sent) stays as it is. The frame is no longer
  // pending even when its marker or its log line cannot be written (the problem).
  std::optional<JournalProblem> MarkSent(std::uint64_t sequence);
  std::optional<JournalProblem> MarkDropped(std::uint64_t sequence, const ForwardedFrame& frame,
                                            std::string_view reason);
  // Logs a frame that was never queued.
  std::optional<JournalProblem> LogDropped(const ForwardedFrame& frame, std::string_view reason);

 private:
  struct State;
  explicit ForwardJournal(std::unique_ptr<State> state);

  std::unique_ptr<State> state_;
};

}  // namespace morvik
