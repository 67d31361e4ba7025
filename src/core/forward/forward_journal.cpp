#include "forward/forward_journal.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <deque>
#include <filesystem>
#include <map>
#include <utility>
#include <vector>

#include "forward/dropped_log.h"
#include "forward/journal_record.h"
#include "io/exclusive_lock.h"
#include "io/journal_file.h"
#include "io/record_journal.h"

namespace morvik {

namespace {

// A pending frame: its sequence number, and where its record lies in the journal and how long it
// is, in one word (40 bits for the place, 24 for the length), so that a full queue's index takes
// 16 bytes a frame.
constexpr int kLengthBits = 24;
constexpr std::int64_t kJournalMost = std::int64_t{1} << (64 - kLengthBits);
static_assert(kRecordMost < (std::size_t{1} << kLengthBits));

struct Entry {
  Entry(std::uint64_t sequenceNumber, std::int64_t offset, std::size_t length)
      : sequence(sequenceNumber),
        place((static_cast<std::uint64_t>(offset) << kLengthBits) | length) {}
  std::int64_t Offset() const { return static_cast<std::int64_t>(place >> kLengthBits); }
  std::size_t Length() const { return place & ((std::uint64_t{1} << kLengthBits) - 1); }

  std::uint64_t sequence;
  std::uint64_t place;
};

std::string InFolder(const std::string& folder, std::string_view name) {
  return (std::filesystem::path(folder) / name).string();
}

}  // namespace

bool JournalProblem::HeldByAnotherProgram() const {
  return morvik::HeldByAnotherProgram(error);
}

struct ForwardJournal::State {
  State(std::string folderPath, ExclusiveLock folderLock, DroppedLog droppedLog,
        RecordJournal recordJournal, const JournalLimits& journalLimits)
      : folder(std::move(folderPath)),
        lock(std::move(folderLock)),
        dropped(std::move(droppedLog)),
        journal(std::move(recordJournal)),
        limits(journalLimits) {}

  std::string JournalPath() const { return InFolder(folder, kJournalName); }

  bool Apply(const Record& record, std::int64_t offset);
  bool Remove(std::uint64_t sequence);
  std::variant<PendingFrame, IoError> Read(const Entry& entry) const;
  void PushOutOldest();
  std::optional<IoError> Tidy();
  std::optional<IoError> Rewrite();
  // The problem of the journal, or else of the dropped log.
  std::optional<JournalProblem> Problem(std::optional<IoError> journal,
                                        std::optional<IoError> log) const {
    if (journal) return JournalProblem{JournalPath(), std::move(*journal)};
    if (log) return JournalProblem{InFolder(folder, kDroppedLogName), std::move(*log)};
    return std::nullopt;
  }

  std::string folder;
  ExclusiveLock lock;
  DroppedLog dropped;
  RecordJournal journal;
  JournalLimits limits;
  std::deque<Entry> pending;
  std::int64_t liveBytes = 0;  // the records of the pending frames
  std::map<std::uint32_t, SidsStation> stations;
  std::uint32_t nextStation = 1;
  std::uint64_t nextSequence = 1;
  JournalRecovery recovery;
  std::vector<std::uint8_t> bytes;  // the records being written, kept to spare allocations
};

bool ForwardJournal::State::Apply(const Record& record, std::int64_t offset) {
  switch (record.kind) {
    case RecordKind::kStation: {
      auto station = StationIn(record);
      if (!station) return false;
      nextStation = std::max(nextStation, station->first + 1);
      stations[station->first] = std::move(station->second);
      return true;
    }
    case RecordKind::kFrame: {
      const std::optional<FrameFields> frame = FrameIn(record);
      if (!frame || !stations.contains(frame->station) || frame->sequence < nextSequence)
        return false;
      pending.emplace_back(frame->sequence, offset, record.size);
      liveBytes += static_cast<std::int64_t>(record.size);
      nextSequence = frame->sequence + 1;
      return true;
    }
    case RecordKind::kSent:
    case RecordKind::kDropped: {
      const std::optional<std::uint64_t> sequence = MarkedSequence(record);
      if (!sequence) return false;
      Remove(*sequence);
      return true;
    }
  }
  return false;
}

bool ForwardJournal::State::Remove(std::uint64_t sequence) {
  if (pending.empty()) return false;
  if (pending.front().sequence == sequence) {
    liveBytes -= static_cast<std::int64_t>(pending.front().Length());
    pending.pop_front();
    return true;
  }
  const auto found = std::lower_bound(
      pending.begin(), pending.end(), sequence,
      [](const Entry& entry, std::uint64_t wanted) { return entry.sequence < wanted; });
  if (found == pending.end() || found->sequence != sequence) return false;
  liveBytes -= static_cast<std::int64_t>(found->Length());
  pending.erase(found);
  return true;
}

std::variant<PendingFrame, IoError> ForwardJournal::State::Read(const Entry& entry) const {
  std::vector<std::uint8_t> whole(entry.Length());
  if (auto error = ReadAll(journal.Descriptor(), whole.data(), whole.size(), entry.Offset()))
    return std::move(*error);
  const std::optional<Record> record = RecordIn(whole);
  const std::optional<FrameFields> fields = record ? FrameIn(*record) : std::nullopt;
  if (!fields || fields->sequence != entry.sequence || !stations.contains(fields->station))
    return IoError{EIO, "a damaged record in the queue"};
  PendingFrame frame;
  frame.sequence = fields->sequence;
  frame.station = stations.at(fields->station);
  frame.frame.time.assign(fields->time.begin(), fields->time.end());
  frame.frame.ax25.assign(fields->ax25.begin(), fields->ax25.end());
  return frame;
}

void ForwardJournal::State::PushOutOldest() {
  const Entry oldest = pending.front();
  const std::variant<PendingFrame, IoError> read = Read(oldest);
  if (const auto* frame = std::get_if<PendingFrame>(&read)) {
    dropped.Add(frame->frame.time, frame->frame.ax25, kQueueFullReason);
  } else {
    dropped.Add({}, {}, kQueueFullReason);
  }
  Remove(oldest.sequence);
  AppendMarker(bytes, RecordKind::kDropped, oldest.sequence, kQueueFullReason);
}

std::optional<IoError> ForwardJournal::State::Tidy() {
  if (pending.empty()) {
    if (journal.Size() == 0) return std::nullopt;
    if (auto failed = journal.Empty()) return failed;
    stations.clear();
    return std::nullopt;
  }
  if (journal.Size() > limits.rewriteAbove && journal.Size() > 4 * liveBytes) return Rewrite();
  return std::nullopt;
}

std::optional<IoError> ForwardJournal::State::Rewrite() {
  RecordJournal::Compaction compaction(journal);
  if (compaction.OpenError()) return compaction.OpenError();
  FileWindow window(journal.Descriptor(), journal.Size());
  std::deque<Entry> moved;
  std::map<std::uint32_t, SidsStation> kept;
  std::vector<std::uint8_t> stationRecord;
  for (const Entry& entry : pending) {
    const std::span<const std::uint8_t> at = window.At(entry.Offset(), entry.Length());
    if (window.error) return window.error;
    const std::optional<Record> record = RecordIn(at);
    const std::optional<FrameFields> fields = record ? FrameIn(*record) : std::nullopt;
    if (!fields || !stations.contains(fields->station))
      return IoError{EIO, "a damaged record in the queue"};
    if (!kept.contains(fields->station)) {
      kept[fields->station] = stations.at(fields->station);
      stationRecord.clear();
      AppendStationRecord(stationRecord, fields->station, kept[fields->station]);
      if (auto failed = compaction.Add(stationRecord)) return failed;
    }
    moved.emplace_back(entry.sequence, compaction.Offset(), record->size);
    if (auto failed = compaction.Add(at.first(record->size))) return failed;
  }
  if (auto failed = compaction.Commit()) return failed;
  pending = std::move(moved);
  stations = std::move(kept);
  return std::nullopt;
}

std::variant<ForwardJournal, JournalProblem> ForwardJournal::Open(const std::string& folder,
                                                                  const JournalLimits& limits) {
  std::error_code ignored;  // a folder that cannot be made shows as the lock's error below
  std::filesystem::create_directories(folder, ignored);
  const std::string lockPath = InFolder(folder, kLockName);
  std::variant<ExclusiveLock, IoError> lock = ExclusiveLock::TakeFile(lockPath);
  if (auto* error = std::get_if<IoError>(&lock)) return JournalProblem{lockPath, std::move(*error)};
  const std::string droppedPath = InFolder(folder, kDroppedLogName);
  std::variant<DroppedLog, IoError> dropped =
      DroppedLog::Open(droppedPath, InFolder(folder, kOldDroppedLogName));
  if (auto* error = std::get_if<IoError>(&dropped))
    return JournalProblem{droppedPath, std::move(*error)};

  const std::string path = InFolder(folder, kJournalName);
  std::variant<RecordJournal, IoError> journal = RecordJournal::Open(folder, path);
  if (auto* error = std::get_if<IoError>(&journal)) return JournalProblem{path, std::move(*error)};
  auto state = std::make_unique<State>(folder, std::move(std::get<ExclusiveLock>(lock)),
                                       std::move(std::get<DroppedLog>(dropped)),
                                       std::move(std::get<RecordJournal>(journal)), limits);

  RecordJournal::ScanFound scanned;
  const auto apply = [&](const FramedRecord& record, std::int64_t offset) {
    return state->Apply(Record{static_cast<RecordKind>(record.kind), record.payload, record.size},
                        offset);
  };
  if (auto failed = state->journal.Scan(kForwardFraming, apply, scanned))
    return JournalProblem{path, std::move(*failed)};
  JournalRecovery found;
  found.damagedBytes = scanned.damagedBytes;
  found.tornTailBytes = scanned.tornTailBytes;
  if (found.damagedBytes > 0) {
    if (auto failed = state->Rewrite()) return JournalProblem{path, std::move(*failed)};
  }
  state->bytes.clear();
  while (state->pending.size() > limits.most) {
    state->PushOutOldest();
    ++found.pushedOut;
  }
  if (auto failed = state->journal.Append(state->bytes))
    return JournalProblem{path, std::move(*failed)};
  state->dropped.Flush();
  if (auto failed = state->Tidy()) return JournalProblem{path, std::move(*failed)};
  found.restored = state->pending.size();
  state->recovery = found;
  return ForwardJournal(std::move(state));
}

ForwardJournal::ForwardJournal(std::unique_ptr<State> state) : state_(std::move(state)) {}
ForwardJournal::ForwardJournal(ForwardJournal&&) noexcept = default;
ForwardJournal& ForwardJournal::operator=(ForwardJournal&&) noexcept = default;
ForwardJournal::~ForwardJournal() = default;

std::string ForwardJournal::JournalPath() const {
  return state_->JournalPath();
}

std::string ForwardJournal::DroppedLogPath() const {
  return InFolder(state_->folder, kDroppedLogName);
}

const JournalRecovery& ForwardJournal::Recovery() const {
  return state_->recovery;
}

std::size_t ForwardJournal::PendingCount() const {
  return state_->pending.size();
}

std::int64_t ForwardJournal::FileBytes() const {
  return state_->journal.Size();
}

std::variant<AppendReport, IoError> ForwardJournal::Append(const SidsStation& station,
                                                           std::span<const ForwardedFrame> frames) {
  State& s = *state_;
  AppendReport report;
  if (frames.empty()) return report;
  if (station.callsign.size() > kForwardCallsignMost)
    return IoError{EINVAL, "the callsign is too long"};
  for (const ForwardedFrame& frame : frames) {
    if (frame.time.size() > kForwardTimeMost) return IoError{EINVAL, "a frame's time is too long"};
    if (frame.ax25.size() > kForwardFrameMost) return IoError{EINVAL, "a frame is too long"};
  }
  s.bytes.clear();
  const auto known = std::find_if(s.stations.begin(), s.stations.end(),
                                  [&](const auto& entry) { return entry.second == station; });
  const std::uint32_t stationId = known != s.stations.end() ? known->first : s.nextStation;
  if (known == s.stations.end()) AppendStationRecord(s.bytes, stationId, station);
  std::vector<Entry> added;
  added.reserve(frames.size());
  std::uint64_t sequence = s.nextSequence;
  for (const ForwardedFrame& frame : frames) {
    const std::size_t start = s.bytes.size();
    AppendFrameRecord(s.bytes, sequence, stationId, frame);
    added.emplace_back(sequence++, s.journal.Size() + static_cast<std::int64_t>(start),
                       s.bytes.size() - start);
  }
  if (s.journal.Size() + static_cast<std::int64_t>(s.bytes.size()) >= kJournalMost)
    return IoError{EFBIG, "the queue's journal is too large"};
  if (auto error = s.journal.AppendDurably(s.bytes)) return std::move(*error);
  if (known == s.stations.end()) s.stations[s.nextStation++] = station;
  s.pending.insert(s.pending.end(), added.begin(), added.end());
  for (const Entry& entry : added) s.liveBytes += static_cast<std::int64_t>(entry.Length());
  s.nextSequence = sequence;

  s.bytes.clear();
  while (s.pending.size() > s.limits.most) {
    s.PushOutOldest();
    ++report.pushedOut;
  }
  report.problem = s.Problem(s.journal.Append(s.bytes), s.dropped.Flush());
  return report;
}

std::variant<PendingFrame, IoError> ForwardJournal::Oldest() const {
  if (state_->pending.empty()) return IoError{ENOENT, "nothing is queued"};
  return state_->Read(state_->pending.front());
}

std::optional<std::uint64_t> ForwardJournal::OldestSequence() const {
  if (state_->pending.empty()) return std::nullopt;
  return state_->pending.front().sequence;
}

std::optional<JournalProblem> ForwardJournal::MarkSent(std::uint64_t sequence) {
  State& s = *state_;
  if (!s.Remove(sequence)) return std::nullopt;
  s.bytes.clear();
  AppendMarker(s.bytes, RecordKind::kSent, sequence);
  std::optional<IoError> marked = s.journal.Append(s.bytes);
  if (!marked) marked = s.Tidy();
  return s.Problem(std::move(marked), std::nullopt);
}

std::optional<JournalProblem> ForwardJournal::MarkDropped(std::uint64_t sequence,
                                                          const ForwardedFrame& frame,
                                                          std::string_view reason) {
  State& s = *state_;
  if (!s.Remove(sequence)) return std::nullopt;
  s.bytes.clear();
  AppendMarker(s.bytes, RecordKind::kDropped, sequence, reason);
  std::optional<IoError> marked = s.journal.Append(s.bytes);
  s.dropped.Add(frame.time, frame.ax25, reason);
  std::optional<IoError> logged = s.dropped.Flush();
  if (!marked) marked = s.Tidy();
  return s.Problem(std::move(marked), std::move(logged));
}

std::optional<JournalProblem> ForwardJournal::LogDropped(const ForwardedFrame& frame,
                                                         std::string_view reason) {
  state_->dropped.Add(frame.time, frame.ax25, reason);
  return state_->Problem(std::nullopt, state_->dropped.Flush());
}

}  // namespace morvik
