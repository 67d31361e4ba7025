#include "archive/archive.h"

#include <algorithm>
#include <numeric>

#include "archive/archive_state.h"
#include "archive/recent_frames.h"

namespace morvik {

namespace {

constexpr std::string_view kSql[] = {
    // kCandidates: the index frames_by_digest is on (time_ms >> 22, digest)
    "SELECT id, time_ms, precise, early_ms, late_ms, bytes FROM frames "
    "WHERE (time_ms >> 22) = ?1 AND digest = ?2 AND time_ms BETWEEN ?3 AND ?4",
    // kWideCandidates: frames of the same bytes lie apart, so only the latest two that begin
    // before the reception's window ends can hold it (a third from a collision of digests)
    "SELECT f.id, f.time_ms, f.precise, f.early_ms, f.late_ms, f.bytes FROM wide_frames w "
    "JOIN frames f ON f.id = w.frame WHERE w.digest = ?1 AND w.first_ms <= ?2 "
    "ORDER BY w.first_ms DESC LIMIT 3",
    // kFrameBytes
    "SELECT bytes FROM frames WHERE id = ?1",
    // kSetWide
    "INSERT OR REPLACE INTO wide_frames(frame, digest, first_ms, last_ms) VALUES (?1, ?2, ?3, ?4)",
    // kDropWide
    "DELETE FROM wide_frames WHERE frame = ?1",
    // kInsertFrame
    "INSERT INTO frames(time_ms, id, precise, early_ms, late_ms, digest, kind, bytes) "
    "VALUES (?1, ?6, ?2, 0, 0, ?3, ?4, ?5)",
    // kUpdateFrame
    "UPDATE frames SET time_ms = ?2, precise = ?3, early_ms = ?4, late_ms = ?5 WHERE id = ?1",
    // kDeleteFrame
    "DELETE FROM frames WHERE id = ?1",
    // kInsertReception
    "INSERT OR IGNORE INTO receptions(frame, station, source, time_ms, precise) "
    "VALUES (?1, ?2, ?3, ?4, ?5)",
    // kMoveReceptions
    "UPDATE OR IGNORE receptions SET frame = ?2 WHERE frame = ?1",
    // kDropReceptions
    "DELETE FROM receptions WHERE frame = ?1",
    // kStationId
    "SELECT id FROM stations WHERE name = ?1",
    // kInsertStation
    "INSERT INTO stations(name) VALUES (?1)",
    // kSourceId
    "SELECT id FROM sources WHERE name = ?1",
    // kInsertSource
    "INSERT INTO sources(name) VALUES (?1)",
    // kReceptionsOf
    "SELECT station, source, time_ms, precise FROM receptions WHERE frame = ?1",
    // kFramesBetween
    "SELECT id, time_ms, precise, early_ms + late_ms, bytes FROM frames "
    "WHERE time_ms BETWEEN ?1 AND ?2 ORDER BY time_ms, id",
    // kMetaValue
    "SELECT value FROM meta WHERE key = ?1",
    // kSetMeta
    "INSERT OR REPLACE INTO meta(key, value) VALUES (?1, ?2)",
    // kAddToMeta
    "UPDATE meta SET value = value + ?2 WHERE key = ?1",
};
static_assert(std::size(kSql) == static_cast<std::size_t>(Query::kCount));

struct StoredFrame {
  std::int64_t id = 0;
  FrameTime time;
};

// More frames than this in memory, and an import asks the tables again from there on.
constexpr std::size_t kMostRecentFrames = 4'000'000;

// Takes the receptions of one Add into the tables, inside its transaction.
class Merger {
 public:
  explicit Merger(Archive::State& state) : state_(state), recent_(state.recent) {
    maxSpread_ = state.MetaInteger("max_spread_ms").value_or(0);
    anyWide_ = Must(state.database.QueryInteger("SELECT EXISTS(SELECT 1 FROM wide_frames)")) != 0;
  }

  void Take(const Reception& reception) {
    if (reception.ax25.empty()) return;
    const std::int64_t station = NameId(reception.station, state_.stationIds, lastStation_,
                                        Query::kStationId, Query::kInsertStation);
    const std::int64_t source = NameId(reception.source, state_.sourceIds, lastSource_,
                                       Query::kSourceId, Query::kInsertSource);
    const std::uint64_t hash = FrameHash(state_.key, reception.ax25);
    const std::int64_t digest = FrameDigest(hash);
    const FrameTime heard{reception.time.milliseconds, reception.time.precise,
                          reception.time.milliseconds, reception.time.milliseconds};
    FindFramesNear(digest, hash, reception.ax25, heard.time);

    if (near_.empty()) {
      auto& insert = state_.Prepared(Query::kInsertFrame);
      insert.Bind(1, heard.time)
          .Bind(2, std::int64_t{heard.precise})
          .Bind(3, digest)
          .Bind(4, std::int64_t{IsTelemetryFrame(reception.ax25) ? 1 : 0})
          .Bind(5, reception.ax25)
          .Bind(6, state_.nextFrameId);
      Must(insert.Run());
      const std::int64_t id = state_.nextFrameId++;
      recent_.Add({id, heard, hash}, digest);
      ++added_.frames;
      Changed(heard.time);
      if (InsertReception(id, station, source, heard)) ++added_.receptions;
      return;
    }

    std::sort(near_.begin(), near_.end(),
              [](const StoredFrame& a, const StoredFrame& b) { return a.id < b.id; });
    StoredFrame kept = near_.front();
    const FrameTime before = kept.time;
    // A reception between two frames of its bytes makes them one.
    for (std::size_t i = 1; i < near_.size(); ++i) Absorb(kept, near_[i]);
    if (InsertReception(kept.id, station, source, heard)) {
      ++added_.receptions;
      kept.time = Combined(kept.time, heard);
    }
    if (kept.time.time != before.time || kept.time.precise != before.precise ||
        kept.time.first != before.first || kept.time.last != before.last) {
      Store(kept, digest);
      Changed(before.time);
      Changed(kept.time.time);
    }
  }

  // The counts, the widest spread and the span whose passes are to be redone.
  void Finish() {
    state_.AddToMeta("frames", added_.frames);
    state_.AddToMeta("receptions", added_.receptions);
    state_.SetMeta("max_spread_ms", maxSpread_);
    if (changedFrom_ <= changedTo_) MarkPassesChanged(state_, changedFrom_, changedTo_);
  }

  const ArchiveAdded& Added() const { return added_; }

 private:
  struct LastName {
    std::string name;
    std::int64_t id = -1;
  };

  std::int64_t NameId(std::string_view name, std::unordered_map<std::string, std::int64_t>& ids,
                      LastName& last, Query select, Query insert) {
    if (last.id >= 0 && last.name == name) return last.id;
    last.id = LookUpName(name, ids, select, insert);
    last.name = name;
    return last.id;
  }

  std::int64_t LookUpName(std::string_view name, std::unordered_map<std::string, std::int64_t>& ids,
                          Query select, Query insert) {
    if (const auto found = ids.find(std::string(name)); found != ids.end()) return found->second;
    auto& query = state_.Prepared(select);
    query.Bind(1, name);
    std::int64_t id = 0;
    if (NextRow(query)) {
      id = query.Integer(0);
      query.Reset();
    } else {
      Must(state_.Prepared(insert).Bind(1, name).Run());
      id = state_.database.LastInsertId();
    }
    ids.emplace(std::string(name), id);
    return id;
  }

  // Whether a reception at time may join a frame that holds a reception from before the
  // recent frames began: within the window and twice the widest spread of the frames there were
  // (a frame's time lies within its spread, and the spread may have grown since).
  bool MayMeetStoredFrames(std::int64_t time) const {
    const auto& stored = recent_.StoredTimes();
    if (!stored) return false;
    const std::int64_t reach = state_.options.mergeMilliseconds + 2 * maxSpread_;
    return time >= stored->first - reach && time <= stored->second + reach;
  }

  // The frames of these bytes that a reception at time joins: looked up in the tables near the
  // frames there were, else among the recent frames (an import into an archive of other times,
  // the usual case, never needs the tables).
  void FindFramesNear(std::int64_t digest, std::uint64_t hash, std::span<const std::uint8_t> ax25,
                      std::int64_t time) {
    near_.clear();
    if (!MayMeetStoredFrames(time)) {
      recent_.ForEachNear(digest, hash, time, [&](const RecentFrames::Frame& frame) {
        if (SameBytes(frame.id, ax25)) near_.push_back({frame.id, frame.time});
      });
      return;
    }
    // A frame of a spread up to kWideSpreadMilliseconds has its time within reach of the
    // reception; the few wider ones are listed apart.
    const std::int64_t window = state_.options.mergeMilliseconds;
    const std::int64_t reach = window + std::min(maxSpread_, kWideSpreadMilliseconds);
    for (std::int64_t bucket = (time - reach) >> kDigestBucketShift;
         bucket <= (time + reach) >> kDigestBucketShift; ++bucket) {
      auto& query = state_.Prepared(Query::kCandidates);
      query.Bind(1, bucket).Bind(2, digest).Bind(3, time - reach).Bind(4, time + reach);
      TakeCandidates(query, ax25, time);
    }
    if (anyWide_) {
      auto& query = state_.Prepared(Query::kWideCandidates);
      query.Bind(1, digest).Bind(2, time + window);
      TakeCandidates(query, ax25, time);
    }
  }

  bool SameBytes(std::int64_t id, std::span<const std::uint8_t> ax25) {
    auto& query = state_.Prepared(Query::kFrameBytes);
    query.Bind(1, id);
    if (!NextRow(query)) return false;
    const auto bytes = query.Blob(0);
    const bool same = std::equal(bytes.begin(), bytes.end(), ax25.begin(), ax25.end());
    query.Reset();
    return same;
  }

  // The rows of a query of candidates that a reception at time joins, each once.
  void TakeCandidates(SqliteStatement& query, std::span<const std::uint8_t> ax25,
                      std::int64_t time) {
    const std::int64_t window = state_.options.mergeMilliseconds;
    while (NextRow(query)) {
      const auto bytes = query.Blob(5);
      if (!std::equal(bytes.begin(), bytes.end(), ax25.begin(), ax25.end())) continue;
      const std::int64_t id = query.Integer(0);
      const std::int64_t at = query.Integer(1);
      const FrameTime frame{at, query.Integer(2) != 0, at - query.Integer(3),
                            at + query.Integer(4)};
      if (time < frame.first - window || time > frame.last + window) continue;
      if (std::none_of(near_.begin(), near_.end(),
                       [&](const StoredFrame& found) { return found.id == id; })) {
        near_.push_back({id, frame});
      }
    }
  }

  bool InsertReception(std::int64_t frame, std::int64_t station, std::int64_t source,
                       const FrameTime& heard) {
    auto& insert = state_.Prepared(Query::kInsertReception);
    insert.Bind(1, frame)
        .Bind(2, station)
        .Bind(3, source)
        .Bind(4, heard.time)
        .Bind(5, std::int64_t{heard.precise});
    Must(insert.Run());
    return state_.database.Changes() == 1;
  }

  // Moves the receptions of other to kept and removes other.
  void Absorb(StoredFrame& kept, const StoredFrame& other) {
    recent_.Remove(other.id);
    if (anyWide_) Must(state_.Prepared(Query::kDropWide).Bind(1, other.id).Run());
    Must(state_.Prepared(Query::kMoveReceptions).Bind(1, other.id).Bind(2, kept.id).Run());
    Must(state_.Prepared(Query::kDropReceptions).Bind(1, other.id).Run());
    added_.receptions -= state_.database.Changes();  // the same reception in both
    Must(state_.Prepared(Query::kDeleteFrame).Bind(1, other.id).Run());
    --added_.frames;
    Changed(other.time.time);
    kept.time = Combined(kept.time, other.time);
  }

  void Store(const StoredFrame& frame, std::int64_t digest) {
    const FrameTime& time = frame.time;
    recent_.Update(frame.id, digest, time);
    auto& update = state_.Prepared(Query::kUpdateFrame);
    update.Bind(1, frame.id)
        .Bind(2, time.time)
        .Bind(3, std::int64_t{time.precise})
        .Bind(4, time.time - time.first)
        .Bind(5, time.last - time.time);
    Must(update.Run());
    maxSpread_ = std::max(maxSpread_, time.last - time.first);
    if (time.last - time.first > kWideSpreadMilliseconds) {
      auto& wide = state_.Prepared(Query::kSetWide);
      Must(wide.Bind(1, frame.id).Bind(2, digest).Bind(3, time.first).Bind(4, time.last).Run());
      anyWide_ = true;
    }
  }

  void Changed(std::int64_t time) {
    changedFrom_ = std::min(changedFrom_, time);
    changedTo_ = std::max(changedTo_, time);
  }

  Archive::State& state_;
  RecentFrames& recent_;
  std::int64_t maxSpread_ = 0;
  bool anyWide_ = false;
  LastName lastStation_;
  LastName lastSource_;
  std::vector<StoredFrame> near_;
  ArchiveAdded added_;
  std::int64_t changedFrom_ = INT64_MAX;
  std::int64_t changedTo_ = INT64_MIN;
};

// The earliest and latest time of the frames in the archive; none when it has none.
std::optional<std::pair<std::int64_t, std::int64_t>> StoredTimes(SqliteDatabase& database) {
  auto range = Must(database.Prepare("SELECT min(time_ms), max(time_ms) FROM frames"));
  if (!NextRow(range) || range.IsNull(0)) return std::nullopt;
  const std::pair<std::int64_t, std::int64_t> times{range.Integer(0), range.Integer(1)};
  range.Reset();
  return times;
}

// The names of a table of names by id, read again when an id is not known yet (another
// program may have added it).
const std::string& NameOf(SqliteDatabase& database,
                          std::unordered_map<std::int64_t, std::string>& names, std::int64_t id,
                          const char* table) {
  if (const auto found = names.find(id); found != names.end()) return found->second;
  auto query = Must(database.Prepare(std::string("SELECT id, name FROM ") + table));
  while (NextRow(query)) names[query.Integer(0)] = std::string(query.Text(1));
  return names[id];
}

}  // namespace

SqliteStatement& Archive::State::Prepared(Query query) {
  auto& slot = statements[static_cast<std::size_t>(query)];
  if (!slot) slot = Must(database.Prepare(kSql[static_cast<std::size_t>(query)]));
  return *slot;
}

std::optional<std::int64_t> Archive::State::MetaInteger(std::string_view key) {
  auto& query = Prepared(Query::kMetaValue);
  query.Bind(1, key);
  if (!NextRow(query)) return std::nullopt;
  std::optional<std::int64_t> value;
  if (!query.IsNull(0)) value = query.Integer(0);
  query.Reset();
  return value;
}

void Archive::State::SetMeta(std::string_view key, std::optional<std::int64_t> value) {
  auto& query = Prepared(Query::kSetMeta);
  query.Bind(1, key);
  if (value) {
    query.Bind(2, *value);
  } else {
    query.BindNull(2);
  }
  Must(query.Run());
}

void Archive::State::AddToMeta(std::string_view key, std::int64_t amount) {
  if (amount != 0) Must(Prepared(Query::kAddToMeta).Bind(1, key).Bind(2, amount).Run());
}

void Archive::State::ForgetNames() {
  stationIds.clear();
  sourceIds.clear();
  stationNames.clear();
  sourceNames.clear();
}

ArchiveProblem Archive::State::ProblemOf(const SqliteProblem& problem) {
  const std::string name = ArchiveName(options.path);
  if (problem.DiskFull()) {
    return {ArchiveProblem::Kind::kDiskFull,
            "the archive " + name +
                " cannot be written: the disk is full; everything archived before is kept"};
  }
  if (problem.Damaged()) {
    damagedInUse = true;
    return {ArchiveProblem::Kind::kDamaged, "the archive " + name + " is damaged: " + problem.text};
  }
  if (problem.PrimaryCode() == 8 /* SQLITE_READONLY */) {
    return {ArchiveProblem::Kind::kReadOnly,
            "the archive " + name + " cannot be written: " + problem.text};
  }
  return {ArchiveProblem::Kind::kOther, "the archive " + name + " failed: " + problem.text};
}

Archive::Archive(std::unique_ptr<State> state) : state_(std::move(state)) {}

Archive::~Archive() {
  // A writer that ends here ends cleanly: the next opening need not check the archive. When this
  // cannot be written, the next opening checks it.
  if (state_->readOnly || state_->damagedInUse) return;
  try {
    state_->SetMeta(kWriterOpenKey, 0);
  } catch (const SqliteFailure&) {
  }
}

const std::string& Archive::Path() const {
  return state_->options.path;
}

bool Archive::ReadOnly() const {
  return state_->readOnly;
}

std::variant<ArchiveAdded, ArchiveProblem> Archive::Add(std::span<const Reception> receptions,
                                                        const ContentDigest* completes,
                                                        std::string_view completedPath) {
  if (state_->readOnly) {
    return ArchiveProblem{ArchiveProblem::Kind::kReadOnly,
                          "the archive " + ArchiveName(state_->options.path) +
                              " is written by another program: nothing was added to it"};
  }
  try {
    auto transaction = Must(SqliteTransaction::Begin(state_->database));
    // As a rowid would be given: one more than the highest id there is.
    state_->nextFrameId =
        Must(state_->database.QueryInteger("SELECT coalesce(max(id), 0) + 1 FROM frames"));
    if (!state_->recentCurrent || state_->recent.Size() > kMostRecentFrames) {
      state_->recent.Start(StoredTimes(state_->database), state_->options.mergeMilliseconds);
      state_->recentCurrent = state_->importing;
    }
    // In time order, so that frame ids follow time and a span is read from neighbouring pages.
    std::vector<std::size_t> order(receptions.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
      return receptions[a].time.milliseconds < receptions[b].time.milliseconds;
    });
    Merger merger(*state_);
    for (const std::size_t i : order) merger.Take(receptions[i]);
    merger.Finish();
    if (completes != nullptr) {
      auto insert = Must(state_->database.Prepare(
          "INSERT OR IGNORE INTO imported_files(digest, size, path) VALUES (?1, ?2, ?3)"));
      insert.Bind(1, std::span<const std::uint8_t>(completes->sha256))
          .Bind(2, static_cast<std::int64_t>(completes->size))
          .Bind(3, completedPath);
      Must(insert.Run());
    }
    Must(transaction.Commit());
    return merger.Added();
  } catch (const SqliteFailure& failure) {
    state_->ForgetNames();
    state_->recentCurrent = false;  // the frames it made are gone
    return state_->ProblemOf(failure.problem);
  }
}

void Archive::BeginImport() {
  state_->importing = true;
  state_->recentCurrent = false;
}

void Archive::EndImport() {
  state_->importing = false;
  state_->recentCurrent = false;
  state_->recent = RecentFrames();
}

std::variant<bool, ArchiveProblem> Archive::WasImported(const ContentDigest& digest) {
  try {
    auto query = Must(state_->database.Prepare(
        "SELECT count(*) FROM imported_files WHERE digest = ?1 AND size = ?2"));
    query.Bind(1, std::span<const std::uint8_t>(digest.sha256))
        .Bind(2, static_cast<std::int64_t>(digest.size));
    NextRow(query);
    return query.Integer(0) > 0;
  } catch (const SqliteFailure& failure) {
    return state_->ProblemOf(failure.problem);
  }
}

std::variant<ArchiveCounts, ArchiveProblem> Archive::Counts() {
  try {
    ArchiveCounts counts;
    counts.frames = state_->MetaInteger("frames").value_or(0);
    counts.receptions = state_->MetaInteger("receptions").value_or(0);
    counts.stations = Must(state_->database.QueryInteger("SELECT count(*) FROM stations"));
    return counts;
  } catch (const SqliteFailure& failure) {
    return state_->ProblemOf(failure.problem);
  }
}

std::variant<std::vector<ArchivePass>, ArchiveProblem> Archive::Passes() {
  try {
    return CurrentPasses(*state_);
  } catch (const SqliteFailure& failure) {
    state_->ForgetNames();
    return state_->ProblemOf(failure.problem);
  }
}

std::optional<ArchiveProblem> Archive::ForEachFrame(
    std::int64_t fromMilliseconds, std::int64_t toMilliseconds,
    const std::function<bool(const ArchivedFrame&)>& take) {
  try {
    auto& query = state_->Prepared(Query::kFramesBetween);
    query.Bind(1, fromMilliseconds).Bind(2, toMilliseconds);
    while (NextRow(query)) {
      const ArchivedFrame frame{query.Integer(0),
                                {query.Integer(1), query.Integer(2) != 0},
                                query.Integer(3),
                                query.Blob(4)};
      if (!take(frame)) {
        query.Reset();
        break;
      }
    }
    return std::nullopt;
  } catch (const SqliteFailure& failure) {
    return state_->ProblemOf(failure.problem);
  }
}

std::variant<std::vector<std::vector<StoredReception>>, ArchiveProblem> Archive::ReceptionsOf(
    std::span<const std::int64_t> frameIds) {
  try {
    std::vector<std::vector<StoredReception>> all(frameIds.size());
    auto& query = state_->Prepared(Query::kReceptionsOf);
    for (std::size_t i = 0; i < frameIds.size(); ++i) {
      query.Bind(1, frameIds[i]);
      while (NextRow(query)) {
        all[i].push_back(
            {NameOf(state_->database, state_->stationNames, query.Integer(0), "stations"),
             {query.Integer(2), query.Integer(3) != 0},
             NameOf(state_->database, state_->sourceNames, query.Integer(1), "sources")});
      }
      std::sort(all[i].begin(), all[i].end(),
                [](const StoredReception& a, const StoredReception& b) {
                  return std::tie(a.time.milliseconds, a.station, a.source) <
                         std::tie(b.time.milliseconds, b.station, b.source);
                });
    }
    return all;
  } catch (const SqliteFailure& failure) {
    return state_->ProblemOf(failure.problem);
  }
}

}  // namespace morvik
