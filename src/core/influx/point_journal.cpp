#include "influx/point_journal.h"

#include <algorithm>
#include <cerrno>
#include <deque>
#include <filesystem>
#include <span>
#include <utility>
#include <vector>

#include "io/exclusive_lock.h"
#include "io/framed_record.h"
#include "io/journal_file.h"
#include "io/record_journal.h"

namespace morvik {

namespace {

enum class PointRecordKind : std::uint8_t { kPoints = 1, kSentThrough = 2, kDroppedThrough = 3 };

constexpr RecordFraming kPointFraming{{'M', 'I', 'P', '1'}, 3};

// The payloads. Points: the batch's sequence number (8), its number of lines (4) and the lines.
// Sent through: a sequence number (8). Dropped through: a sequence number (8) and the reason.
constexpr std::size_t kPointsFixedBytes = 8 + 4;
constexpr std::size_t kLinesMost = kFramedPayloadMost - kPointsFixedBytes;
constexpr std::size_t kMarkerReasonMost = 1024;

// A pending batch and where its record lies in the journal.
struct Entry {
  std::uint64_t sequence;
  std::int64_t offset;
  std::uint32_t length;  // of the whole record
  std::uint32_t points;
};

struct PointsFields {
  std::uint64_t sequence;
  std::uint32_t points;
  std::span<const std::uint8_t> lines;
};

std::optional<PointsFields> PointsIn(const FramedRecord& record) {
  if (record.kind != static_cast<std::uint8_t>(PointRecordKind::kPoints) ||
      record.payload.size() < kPointsFixedBytes)
    return std::nullopt;
  PointsFields fields{GetU64(record.payload, 0), GetU32(record.payload, 8),
                      record.payload.subspan(kPointsFixedBytes)};
  // The lines are whole: as many line ends as the record says, the last at its end.
  if (fields.points == 0 || fields.lines.empty() || fields.lines.back() != '\n' ||
      static_cast<std::size_t>(std::count(fields.lines.begin(), fields.lines.end(), '\n')) !=
          fields.points)
    return std::nullopt;
  return fields;
}

std::optional<std::uint64_t> MarkedThrough(const FramedRecord& record) {
  if (record.kind == static_cast<std::uint8_t>(PointRecordKind::kPoints) ||
      record.payload.size() < 8)
    return std::nullopt;
  return GetU64(record.payload, 0);
}

void AppendPointsRecord(std::vector<std::uint8_t>& out, std::uint64_t sequence,
                        std::uint32_t points, std::string_view lines) {
  const std::size_t start =
      BeginFramedRecord(out, kPointFraming, static_cast<std::uint8_t>(PointRecordKind::kPoints));
  PutU64(out, sequence);
  PutU32(out, points);
  out.insert(out.end(), lines.begin(), lines.end());
  FinishFramedRecord(out, start);
}

void AppendMarker(std::vector<std::uint8_t>& out, PointRecordKind kind, std::uint64_t through,
                  std::string_view reason = {}) {
  const std::size_t start = BeginFramedRecord(out, kPointFraming, static_cast<std::uint8_t>(kind));
  PutU64(out, through);
  reason = reason.substr(0, kMarkerReasonMost);
  out.insert(out.end(), reason.begin(), reason.end());
  FinishFramedRecord(out, start);
}

std::string InFolder(const std::string& folder, std::string_view name) {
  return (std::filesystem::path(folder) / name).string();
}

}  // namespace

bool PointJournalProblem::HeldByAnotherProgram() const {
  return morvik::HeldByAnotherProgram(error);
}

struct PointJournal::State {
  State(std::string folderPath, ExclusiveLock folderLock, RecordJournal recordJournal,
        const PointJournalLimits& journalLimits)
      : folder(std::move(folderPath)),
        lock(std::move(folderLock)),
        journal(std::move(recordJournal)),
        limits(journalLimits) {}

  std::string JournalPath() const { return InFolder(folder, kJournalName); }

  bool Apply(const FramedRecord& record, std::int64_t offset);
  std::int64_t RemoveThrough(std::uint64_t through);
  // Drops the oldest batches until the bound holds, their marker in bytes; the points dropped.
  std::int64_t PushOutBeyondBound();
  std::optional<IoError> Tidy();
  std::optional<IoError> Rewrite();
  PointsMarked Mark(PointRecordKind kind, std::uint64_t through, std::string_view reason);

  std::string folder;
  ExclusiveLock lock;
  RecordJournal journal;
  PointJournalLimits limits;
  std::deque<Entry> pending;
  std::int64_t pendingPoints = 0;
  std::int64_t liveBytes = 0;  // the records of the pending batches
  std::uint64_t nextSequence = 1;
  PointRecovery recovery;
  std::vector<std::uint8_t> bytes;  // the records being written, kept to spare allocations
};

bool PointJournal::State::Apply(const FramedRecord& record, std::int64_t offset) {
  if (const std::optional<PointsFields> points = PointsIn(record)) {
    if (points->sequence < nextSequence) return false;
    pending.push_back(
        {points->sequence, offset, static_cast<std::uint32_t>(record.size), points->points});
    pendingPoints += points->points;
    liveBytes += static_cast<std::int64_t>(record.size);
    nextSequence = points->sequence + 1;
    return true;
  }
  const std::optional<std::uint64_t> through = MarkedThrough(record);
  if (!through) return false;
  RemoveThrough(*through);
  return true;
}

std::int64_t PointJournal::State::RemoveThrough(std::uint64_t through) {
  std::int64_t removed = 0;
  while (!pending.empty() && pending.front().sequence <= through) {
    removed += pending.front().points;
    liveBytes -= pending.front().length;
    pending.pop_front();
  }
  pendingPoints -= removed;
  return removed;
}

std::int64_t PointJournal::State::PushOutBeyondBound() {
  std::int64_t dropped = 0;
  std::optional<std::uint64_t> through;
  while (pendingPoints > limits.most && !pending.empty()) {
    through = pending.front().sequence;
    dropped += RemoveThrough(*through);
  }
  if (through)
    AppendMarker(bytes, PointRecordKind::kDroppedThrough, *through, kPointQueueFullReason);
  return dropped;
}

std::optional<IoError> PointJournal::State::Tidy() {
  if (pending.empty()) return journal.Empty();
  if (journal.Size() > limits.rewriteAbove && journal.Size() > 4 * liveBytes) return Rewrite();
  return std::nullopt;
}

std::optional<IoError> PointJournal::State::Rewrite() {
  RecordJournal::Compaction compaction(journal);
  if (compaction.OpenError()) return compaction.OpenError();
  FileWindow window(journal.Descriptor(), journal.Size());
  std::deque<Entry> moved;
  for (const Entry& entry : pending) {
    const std::span<const std::uint8_t> at = window.At(entry.offset, entry.length);
    if (window.error) return window.error;
    const std::optional<FramedRecord> record = FramedRecordIn(at, kPointFraming);
    if (!record || record->size != entry.length || !PointsIn(*record))
      return IoError{EIO, "a damaged record in the queue"};
    Entry placed = entry;
    placed.offset = compaction.Offset();
    moved.push_back(placed);
    if (auto failed = compaction.Add(at.first(record->size))) return failed;
  }
  if (auto failed = compaction.Commit()) return failed;
  pending = std::move(moved);
  return std::nullopt;
}

PointsMarked PointJournal::State::Mark(PointRecordKind kind, std::uint64_t through,
                                       std::string_view reason) {
  PointsMarked marked;
  marked.points = RemoveThrough(through);
  if (marked.points == 0) return marked;
  bytes.clear();
  AppendMarker(bytes, kind, through, reason);
  std::optional<IoError> error = journal.Append(bytes);
  if (!error) error = Tidy();
  if (error) marked.problem = PointJournalProblem{JournalPath(), std::move(*error)};
  return marked;
}

std::variant<PointJournal, PointJournalProblem> PointJournal::Open(
    const std::string& folder, const PointJournalLimits& limits) {
  std::error_code ignored;  // a folder that cannot be made shows as the lock's error below
  std::filesystem::create_directories(folder, ignored);
  const std::string lockPath = InFolder(folder, kLockName);
  std::variant<ExclusiveLock, IoError> lock = ExclusiveLock::TakeFile(lockPath);
  if (auto* error = std::get_if<IoError>(&lock))
    return PointJournalProblem{lockPath, std::move(*error)};

  const std::string path = InFolder(folder, kJournalName);
  std::variant<RecordJournal, IoError> journal = RecordJournal::Open(folder, path);
  if (auto* error = std::get_if<IoError>(&journal))
    return PointJournalProblem{path, std::move(*error)};
  auto state = std::make_unique<State>(folder, std::move(std::get<ExclusiveLock>(lock)),
                                       std::move(std::get<RecordJournal>(journal)), limits);

  RecordJournal::ScanFound scanned;
  const auto apply = [&](const FramedRecord& record, std::int64_t offset) {
    return state->Apply(record, offset);
  };
  if (auto failed = state->journal.Scan(kPointFraming, apply, scanned))
    return PointJournalProblem{path, std::move(*failed)};
  PointRecovery found;
  found.damagedBytes = scanned.damagedBytes;
  found.tornTailBytes = scanned.tornTailBytes;
  if (found.damagedBytes > 0) {
    if (auto failed = state->Rewrite()) return PointJournalProblem{path, std::move(*failed)};
  }
  state->bytes.clear();
  found.pushedOut = state->PushOutBeyondBound();
  if (auto failed = state->journal.Append(state->bytes))
    return PointJournalProblem{path, std::move(*failed)};
  if (auto failed = state->Tidy()) return PointJournalProblem{path, std::move(*failed)};
  found.restored = state->pendingPoints;
  state->recovery = found;
  return PointJournal(std::move(state));
}

PointJournal::PointJournal(std::unique_ptr<State> state) : state_(std::move(state)) {}
PointJournal::PointJournal(PointJournal&&) noexcept = default;
PointJournal& PointJournal::operator=(PointJournal&&) noexcept = default;
PointJournal::~PointJournal() = default;

std::string PointJournal::JournalPath() const {
  return state_->JournalPath();
}

const PointRecovery& PointJournal::Recovery() const {
  return state_->recovery;
}

std::int64_t PointJournal::PendingPoints() const {
  return state_->pendingPoints;
}

std::int64_t PointJournal::FileBytes() const {
  return state_->journal.Size();
}

std::variant<std::int64_t, IoError> PointJournal::Append(std::string_view lines) {
  State& s = *state_;
  s.bytes.clear();
  std::vector<Entry> added;
  std::uint64_t sequence = s.nextSequence;
  std::string batch;
  std::uint32_t batchPoints = 0;
  const auto close = [&] {
    if (batchPoints == 0) return;
    const std::size_t start = s.bytes.size();
    AppendPointsRecord(s.bytes, sequence, batchPoints, batch);
    added.push_back({sequence++, s.journal.Size() + static_cast<std::int64_t>(start),
                     static_cast<std::uint32_t>(s.bytes.size() - start), batchPoints});
    batch.clear();
    batchPoints = 0;
  };
  for (std::size_t at = 0; at < lines.size();) {
    const std::size_t end = std::min(lines.find('\n', at), lines.size());
    const std::string_view line = lines.substr(at, end - at);
    at = end + 1;
    if (line.empty()) continue;
    if (line.size() + 1 > kLinesMost) return IoError{EINVAL, "a point is too long for the queue"};
    if (batch.size() + line.size() + 1 > kLinesMost) close();
    batch += line;
    batch += '\n';
    ++batchPoints;
  }
  close();
  if (added.empty()) return std::int64_t{0};
  if (auto error = s.journal.AppendDurably(s.bytes)) return std::move(*error);
  for (const Entry& entry : added) {
    s.pending.push_back(entry);
    s.pendingPoints += entry.points;
    s.liveBytes += entry.length;
  }
  s.nextSequence = sequence;
  s.bytes.clear();
  const std::int64_t pushedOut = s.PushOutBeyondBound();
  // A marker of points pushed out that is lost only lets them be sent after all.
  s.journal.Append(s.bytes);
  return pushedOut;
}

std::variant<PointBatch, IoError> PointJournal::Oldest(std::int64_t mostPoints) const {
  const State& s = *state_;
  PointBatch batch;
  if (s.pending.empty()) return batch;
  // The batches lie in the file in their order, the markers between them: one read for them all.
  std::size_t count = 0;
  std::int64_t points = 0;
  while (count < s.pending.size() &&
         (count == 0 || points + s.pending[count].points <= mostPoints)) {
    points += s.pending[count].points;
    ++count;
  }
  const Entry& first = s.pending.front();
  const Entry& last = s.pending[count - 1];
  std::vector<std::uint8_t> bytes(
      static_cast<std::size_t>(last.offset + last.length - first.offset));
  if (auto error = ReadAll(s.journal.Descriptor(), bytes.data(), bytes.size(), first.offset))
    return std::move(*error);
  for (std::size_t i = 0; i < count; ++i) {
    const Entry& entry = s.pending[i];
    const auto record =
        FramedRecordIn(std::span(bytes).subspan(
                           static_cast<std::size_t>(entry.offset - first.offset), entry.length),
                       kPointFraming);
    const std::optional<PointsFields> fields = record ? PointsIn(*record) : std::nullopt;
    if (!fields || fields->sequence != entry.sequence) {
      if (i == 0) return IoError{EIO, "a damaged record in the queue"};
      break;
    }
    batch.lines.append(fields->lines.begin(), fields->lines.end());
    batch.points += fields->points;
    batch.lastSequence = entry.sequence;
  }
  return batch;
}

std::optional<std::uint64_t> PointJournal::OldestSequence() const {
  if (state_->pending.empty()) return std::nullopt;
  return state_->pending.front().sequence;
}

PointsMarked PointJournal::MarkSent(std::uint64_t through) {
  return state_->Mark(PointRecordKind::kSentThrough, through, {});
}

PointsMarked PointJournal::MarkDropped(std::uint64_t through, std::string_view reason) {
  return state_->Mark(PointRecordKind::kDroppedThrough, through, reason);
}

}  // namespace morvik
