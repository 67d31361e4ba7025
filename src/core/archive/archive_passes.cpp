// The passes of the archive: consecutive frames at most kPassGapMilliseconds apart.
//
// The passes table is redone lazily: every Add widens the span "passes_dirty_from/to" of meta
// over the times it changed, and asking for the passes redoes the passes that touch that span,
// from one ordered scan of its frames. Passes outside it cannot change: a frame more than the
// gap away from every changed time keeps its neighbours.
#include <algorithm>
#include <charconv>

#include "archive/archive_state.h"

namespace morvik {

namespace {

struct PassRow {
  std::int64_t start = 0;
  std::int64_t end = 0;
  std::int64_t frames = 0;
  std::int64_t records = 0;
  std::vector<std::int64_t> stations;  // sorted ids
};

struct Span {
  std::int64_t from = 0;
  std::int64_t to = 0;
};

// The changed span widened to the whole passes it touches.
Span WidenToPasses(SqliteDatabase& database, Span changed) {
  Span span = changed;
  auto before = Must(database.Prepare(
      "SELECT start_ms, end_ms FROM passes WHERE start_ms <= ?1 ORDER BY start_ms DESC LIMIT 1"));
  before.Bind(1, changed.from - kPassGapMilliseconds);
  if (NextRow(before)) {
    if (before.Integer(1) >= changed.from - kPassGapMilliseconds) {
      span.from = std::min(span.from, before.Integer(0));
      span.to = std::max(span.to, before.Integer(1));
    }
    before.Reset();
  }
  auto within = Must(database.Prepare(
      "SELECT start_ms, end_ms FROM passes WHERE start_ms > ?1 AND start_ms <= ?2"));
  within.Bind(1, changed.from - kPassGapMilliseconds).Bind(2, changed.to + kPassGapMilliseconds);
  while (NextRow(within)) {
    span.from = std::min(span.from, within.Integer(0));
    span.to = std::max(span.to, within.Integer(1));
  }
  return span;
}

std::vector<PassRow> ScanPasses(SqliteDatabase& database, Span span) {
  auto scan =
      Must(database.Prepare("SELECT f.id, f.time_ms, f.kind, r.station FROM frames f "
                            "LEFT JOIN receptions r ON r.frame = f.id "
                            "WHERE f.time_ms BETWEEN ?1 AND ?2 ORDER BY f.time_ms, f.id"));
  scan.Bind(1, span.from).Bind(2, span.to);
  std::vector<PassRow> passes;
  std::int64_t lastFrame = 0;
  std::int64_t lastTime = 0;
  while (NextRow(scan)) {
    const std::int64_t id = scan.Integer(0);
    const std::int64_t time = scan.Integer(1);
    if (passes.empty() || (id != lastFrame && time - lastTime > kPassGapMilliseconds)) {
      passes.push_back({time, time, 0, 0, {}});
    }
    PassRow& pass = passes.back();
    if (pass.frames == 0 || id != lastFrame) {
      ++pass.frames;
      pass.records += scan.Integer(2) == 1 ? 1 : 0;
      pass.end = time;
    }
    if (!scan.IsNull(3)) {
      const std::int64_t station = scan.Integer(3);
      const auto at = std::lower_bound(pass.stations.begin(), pass.stations.end(), station);
      if (at == pass.stations.end() || *at != station) pass.stations.insert(at, station);
    }
    lastFrame = id;
    lastTime = time;
  }
  return passes;
}

std::string IdsText(const std::vector<std::int64_t>& ids) {
  std::string text;
  for (const std::int64_t id : ids) {
    if (!text.empty()) text += ',';
    text += std::to_string(id);
  }
  return text;
}

std::vector<std::int64_t> IdsOf(std::string_view text) {
  std::vector<std::int64_t> ids;
  while (!text.empty()) {
    std::int64_t id = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
    if (error != std::errc()) break;
    ids.push_back(id);
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    if (!text.empty()) text.remove_prefix(1);
  }
  return ids;
}

void StorePasses(SqliteDatabase& database, Span span, const std::vector<PassRow>& passes) {
  auto remove = Must(database.Prepare("DELETE FROM passes WHERE start_ms BETWEEN ?1 AND ?2"));
  Must(remove.Bind(1, span.from).Bind(2, span.to).Run());
  auto insert =
      Must(database.Prepare("INSERT INTO passes(start_ms, end_ms, frames, records, stations) "
                            "VALUES (?1, ?2, ?3, ?4, ?5)"));
  for (const PassRow& pass : passes) {
    // A bound text is not copied: it must live until the statement has run.
    const std::string stations = IdsText(pass.stations);
    insert.Bind(1, pass.start)
        .Bind(2, pass.end)
        .Bind(3, pass.frames)
        .Bind(4, pass.records)
        .Bind(5, stations);
    Must(insert.Run());
  }
}

std::vector<std::string> StationNames(SqliteDatabase& database,
                                      const std::vector<std::int64_t>& ids,
                                      std::unordered_map<std::int64_t, std::string>& names) {
  std::vector<std::string> stations;
  for (const std::int64_t id : ids) {
    if (!names.contains(id)) {
      auto query = Must(database.Prepare("SELECT id, name FROM stations"));
      while (NextRow(query)) names[query.Integer(0)] = std::string(query.Text(1));
    }
    stations.push_back(names[id]);
  }
  std::sort(stations.begin(), stations.end());
  return stations;
}

}  // namespace

void MarkPassesChanged(Archive::State& state, std::int64_t from, std::int64_t to) {
  const auto dirtyFrom = state.MetaInteger("passes_dirty_from");
  const auto dirtyTo = state.MetaInteger("passes_dirty_to");
  state.SetMeta("passes_dirty_from", dirtyFrom ? std::min(*dirtyFrom, from) : from);
  state.SetMeta("passes_dirty_to", dirtyTo ? std::max(*dirtyTo, to) : to);
}

std::vector<ArchivePass> CurrentPasses(Archive::State& state) {
  SqliteDatabase& database = state.database;
  std::optional<Span> redone;
  std::vector<PassRow> redonePasses;
  {
    // One transaction for the writer, one snapshot for the reader: the span and the frames
    // scanned belong together.
    auto transaction = Must(
        SqliteTransaction::Begin(database, state.readOnly ? SqliteTransaction::Intent::kRead
                                                          : SqliteTransaction::Intent::kWrite));
    const auto dirtyFrom = state.MetaInteger("passes_dirty_from");
    const auto dirtyTo = state.MetaInteger("passes_dirty_to");
    if (dirtyFrom && dirtyTo) {
      redone = WidenToPasses(database, {*dirtyFrom, *dirtyTo});
      redonePasses = ScanPasses(database, *redone);
      if (!state.readOnly) {
        StorePasses(database, *redone, redonePasses);
        state.SetMeta("passes_dirty_from", std::nullopt);
        state.SetMeta("passes_dirty_to", std::nullopt);
        redone.reset();
      }
    }

    std::vector<ArchivePass> passes;
    const auto add = [&](const PassRow& row) {
      passes.push_back({row.start, row.end, row.frames, row.records,
                        StationNames(database, row.stations, state.stationNames)});
    };
    auto stored = Must(database.Prepare(
        "SELECT start_ms, end_ms, frames, records, stations FROM passes ORDER BY start_ms"));
    auto next = redonePasses.begin();
    while (NextRow(stored)) {
      const std::int64_t start = stored.Integer(0);
      if (redone) {
        if (start >= redone->from && start <= redone->to) continue;
        for (; next != redonePasses.end() && next->start < start; ++next) add(*next);
      }
      add({start, stored.Integer(1), stored.Integer(2), stored.Integer(3), IdsOf(stored.Text(4))});
    }
    if (redone) {
      for (; next != redonePasses.end(); ++next) add(*next);
    }
    Must(transaction.Commit());
    return passes;
  }
}

}  // namespace morvik
