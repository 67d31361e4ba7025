#include "archive/archive_schema.h"

#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "text/keyed_hash.h"

namespace morvik {

namespace {

static_assert(kDigestBucketShift == 22 && kWideSpreadMilliseconds == 3'600'000,
              "the SQL below writes both out");

constexpr const char* kSchemaVersion3 = R"(
CREATE TABLE meta(key TEXT PRIMARY KEY, value) WITHOUT ROWID;
CREATE TABLE stations(id INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE);
CREATE TABLE sources(id INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE);
CREATE TABLE frames(
  time_ms INTEGER NOT NULL,
  id INTEGER NOT NULL,
  precise INTEGER NOT NULL,
  early_ms INTEGER NOT NULL,
  late_ms INTEGER NOT NULL,
  digest INTEGER NOT NULL,
  kind INTEGER NOT NULL,
  bytes BLOB NOT NULL,
  PRIMARY KEY(time_ms, id)) WITHOUT ROWID;
CREATE UNIQUE INDEX frames_by_id ON frames(id);
CREATE INDEX frames_by_digest ON frames(time_ms >> 22, digest);
CREATE TABLE wide_frames(
  frame INTEGER PRIMARY KEY,
  digest INTEGER NOT NULL,
  first_ms INTEGER NOT NULL,
  last_ms INTEGER NOT NULL);
CREATE INDEX wide_frames_by_digest ON wide_frames(digest, first_ms);
CREATE TABLE receptions(
  frame INTEGER NOT NULL,
  station INTEGER NOT NULL,
  source INTEGER NOT NULL,
  time_ms INTEGER NOT NULL,
  precise INTEGER NOT NULL,
  PRIMARY KEY(frame, station, source, time_ms, precise)) WITHOUT ROWID;
CREATE TABLE passes(
  start_ms INTEGER PRIMARY KEY,
  end_ms INTEGER NOT NULL,
  frames INTEGER NOT NULL,
  records INTEGER NOT NULL,
  stations TEXT NOT NULL);
CREATE TABLE imported_files(
  digest BLOB NOT NULL,
  size INTEGER NOT NULL,
  path TEXT NOT NULL DEFAULT '',
  PRIMARY KEY(digest, size));
)";

constexpr const char* kMetaRows = R"(
INSERT INTO meta(key, value) VALUES ('frames', 0), ('receptions', 0), ('max_spread_ms', 0),
  ('passes_dirty_from', NULL), ('passes_dirty_to', NULL);
)";

// Version 1 kept the station and source of every reception as text, and neither the spread,
// the digest, the kind nor the passes.
constexpr const char* kUpgrade1To2 = R"(
CREATE TABLE meta(key TEXT PRIMARY KEY, value) WITHOUT ROWID;
CREATE TABLE stations(id INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE);
CREATE TABLE sources(id INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE);
INSERT INTO stations(name) SELECT DISTINCT station FROM receptions ORDER BY station;
INSERT INTO sources(name) SELECT DISTINCT source FROM receptions ORDER BY source;
CREATE TABLE receptions_2(
  frame INTEGER NOT NULL,
  station INTEGER NOT NULL,
  source INTEGER NOT NULL,
  time_ms INTEGER NOT NULL,
  precise INTEGER NOT NULL,
  PRIMARY KEY(frame, station, source, time_ms, precise)) WITHOUT ROWID;
INSERT OR IGNORE INTO receptions_2
  SELECT r.frame, s.id, o.id, r.time_ms, r.precise FROM receptions r
  JOIN stations s ON s.name = r.station JOIN sources o ON o.name = r.source;
DROP TABLE receptions;
ALTER TABLE receptions_2 RENAME TO receptions;
ALTER TABLE frames ADD COLUMN early_ms INTEGER NOT NULL DEFAULT 0;
ALTER TABLE frames ADD COLUMN late_ms INTEGER NOT NULL DEFAULT 0;
ALTER TABLE frames ADD COLUMN digest INTEGER NOT NULL DEFAULT 0;
ALTER TABLE frames ADD COLUMN kind INTEGER NOT NULL DEFAULT 0;
UPDATE frames SET
  early_ms = time_ms - (SELECT min(time_ms) FROM receptions WHERE frame = frames.id),
  late_ms = (SELECT max(time_ms) FROM receptions WHERE frame = frames.id) - time_ms
  WHERE id IN (SELECT frame FROM receptions);
CREATE INDEX frames_by_digest ON frames(time_ms >> 22, digest);
CREATE TABLE wide_frames(
  frame INTEGER PRIMARY KEY,
  digest INTEGER NOT NULL,
  first_ms INTEGER NOT NULL,
  last_ms INTEGER NOT NULL);
CREATE INDEX wide_frames_by_digest ON wide_frames(digest, first_ms);
CREATE TABLE passes(
  start_ms INTEGER PRIMARY KEY,
  end_ms INTEGER NOT NULL,
  frames INTEGER NOT NULL,
  records INTEGER NOT NULL,
  stations TEXT NOT NULL);
ALTER TABLE imported_files ADD COLUMN path TEXT NOT NULL DEFAULT '';
)";

// Version 2 kept the frames by their id, with an index of their times: reading a span in time
// order looked every frame up in the table. Version 3 keeps them in time order.
constexpr const char* kUpgrade2To3 = R"(
CREATE TABLE frames_3(
  time_ms INTEGER NOT NULL,
  id INTEGER NOT NULL,
  precise INTEGER NOT NULL,
  early_ms INTEGER NOT NULL,
  late_ms INTEGER NOT NULL,
  digest INTEGER NOT NULL,
  kind INTEGER NOT NULL,
  bytes BLOB NOT NULL,
  PRIMARY KEY(time_ms, id)) WITHOUT ROWID;
INSERT INTO frames_3(time_ms, id, precise, early_ms, late_ms, digest, kind, bytes)
  SELECT time_ms, id, precise, early_ms, late_ms, digest, kind, bytes FROM frames
  ORDER BY time_ms, id;
DROP TABLE frames;
ALTER TABLE frames_3 RENAME TO frames;
CREATE UNIQUE INDEX frames_by_id ON frames(id);
CREATE INDEX frames_by_digest ON frames(time_ms >> 22, digest);
)";

// The tables every version since 1 has, and those of the present one.
constexpr std::string_view kTablesOfVersion1[] = {"frames", "receptions", "imported_files"};
constexpr std::string_view kTablesSinceVersion2[] = {"meta",   "stations",      "sources",
                                                     "frames", "receptions",    "wide_frames",
                                                     "passes", "imported_files"};

std::optional<SqliteProblem> SetInteger(SqliteDatabase& database, std::string_view key,
                                        std::int64_t value) {
  auto prepared = database.Prepare("INSERT OR REPLACE INTO meta(key, value) VALUES (?1, ?2)");
  if (auto* problem = std::get_if<SqliteProblem>(&prepared)) return *problem;
  return std::get<SqliteStatement>(prepared).Bind(1, key).Bind(2, value).Run();
}

std::optional<SqliteProblem> WriteDigestKey(SqliteDatabase& database) {
  std::random_device random;
  const auto draw = [&] {
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(random()) << 32 | random());
  };
  if (auto problem = SetInteger(database, "digest_key_0", draw())) return problem;
  return SetInteger(database, "digest_key_1", draw());
}

std::optional<SqliteProblem> SetVersion(SqliteDatabase& database) {
  const std::string sql = "PRAGMA application_id = " + std::to_string(kArchiveApplicationId) +
                          "; PRAGMA user_version = " + std::to_string(kArchiveSchemaVersion);
  return database.Execute(sql.c_str());
}

// Every frame's digest and kind from its bytes, under the archive's key.
std::optional<SqliteProblem> ComputeDigests(SqliteDatabase& database) {
  auto keys = database.Prepare(
      "SELECT (SELECT value FROM meta WHERE key = 'digest_key_0'), "
      "(SELECT value FROM meta WHERE key = 'digest_key_1')");
  if (auto* problem = std::get_if<SqliteProblem>(&keys)) return *problem;
  auto& keyRow = std::get<SqliteStatement>(keys);
  auto keyStep = keyRow.Next();
  if (auto* problem = std::get_if<SqliteProblem>(&keyStep)) return *problem;
  const DigestKey key{static_cast<std::uint64_t>(keyRow.Integer(0)),
                      static_cast<std::uint64_t>(keyRow.Integer(1))};
  keyRow.Reset();

  auto frames = database.Prepare("SELECT id, bytes FROM frames");
  auto update = database.Prepare("UPDATE frames SET digest = ?2, kind = ?3 WHERE id = ?1");
  if (auto* problem = std::get_if<SqliteProblem>(&frames)) return *problem;
  if (auto* problem = std::get_if<SqliteProblem>(&update)) return *problem;
  auto& select = std::get<SqliteStatement>(frames);
  auto& write = std::get<SqliteStatement>(update);
  for (;;) {
    auto step = select.Next();
    if (auto* problem = std::get_if<SqliteProblem>(&step)) return *problem;
    if (std::get<SqliteStatement::Step>(step) == SqliteStatement::Step::kDone) break;
    const auto bytes = select.Blob(1);
    write.Bind(1, select.Integer(0))
        .Bind(2, FrameDigest(FrameHash(key, bytes)))
        .Bind(3, std::int64_t{IsTelemetryFrame(bytes) ? 1 : 0});
    if (auto problem = write.Run()) return problem;
  }
  return std::nullopt;
}

std::optional<SqliteProblem> Upgrade1To2(SqliteDatabase& database) {
  if (auto problem = database.Execute(kUpgrade1To2)) return problem;
  if (auto problem = database.Execute(kMetaRows)) return problem;
  if (auto problem = WriteDigestKey(database)) return problem;
  if (auto problem = ComputeDigests(database)) return problem;
  // The counts as they are, the spread as wide as it is, and every pass to be found.
  return database.Execute(R"(
UPDATE meta SET value = (SELECT count(*) FROM frames) WHERE key = 'frames';
UPDATE meta SET value = (SELECT count(*) FROM receptions) WHERE key = 'receptions';
UPDATE meta SET value = coalesce((SELECT max(early_ms + late_ms) FROM frames), 0)
  WHERE key = 'max_spread_ms';
INSERT INTO wide_frames SELECT id, digest, time_ms - early_ms, time_ms + late_ms FROM frames
  WHERE early_ms + late_ms > 3600000;
UPDATE meta SET value = (SELECT min(time_ms) FROM frames) WHERE key = 'passes_dirty_from';
UPDATE meta SET value = (SELECT max(time_ms) FROM frames) WHERE key = 'passes_dirty_to';
)");
}

}  // namespace

SqliteResult<SchemaFound> InspectSchema(SqliteDatabase& database) {
  auto application = database.QueryInteger("PRAGMA application_id");
  if (auto* problem = std::get_if<SqliteProblem>(&application)) return *problem;
  auto version = database.QueryInteger("PRAGMA user_version");
  if (auto* problem = std::get_if<SqliteProblem>(&version)) return *problem;
  auto objects = database.QueryInteger("SELECT count(*) FROM sqlite_schema");
  if (auto* problem = std::get_if<SqliteProblem>(&objects)) return *problem;

  const std::int64_t id = std::get<std::int64_t>(application);
  const std::int64_t found = std::get<std::int64_t>(version);
  if (id == 0 && found == 0 && std::get<std::int64_t>(objects) == 0) return SchemaFound{};
  if (id != kArchiveApplicationId) return SchemaFound{SchemaKind::kForeign, found};
  if (found < 1) return SchemaFound{SchemaKind::kBroken, found};
  if (found > kArchiveSchemaVersion) return SchemaFound{SchemaKind::kOurs, found};

  auto table = database.Prepare(
      "SELECT count(*) FROM sqlite_schema WHERE type = 'table' "
      "AND name = ?1");
  if (auto* problem = std::get_if<SqliteProblem>(&table)) return *problem;
  auto& query = std::get<SqliteStatement>(table);
  const auto has = [&](std::string_view name) -> SqliteResult<bool> {
    query.Bind(1, name);
    auto step = query.Next();
    if (auto* problem = std::get_if<SqliteProblem>(&step)) return *problem;
    const bool there = query.Integer(0) == 1;
    query.Reset();
    return there;
  };
  const std::vector<std::string_view> expected =
      found == 1 ? std::vector<std::string_view>(std::begin(kTablesOfVersion1),
                                                 std::end(kTablesOfVersion1))
                 : std::vector<std::string_view>(std::begin(kTablesSinceVersion2),
                                                 std::end(kTablesSinceVersion2));
  for (const auto name : expected) {
    auto there = has(name);
    if (auto* problem = std::get_if<SqliteProblem>(&there)) return *problem;
    if (!std::get<bool>(there)) return SchemaFound{SchemaKind::kBroken, found};
  }
  return SchemaFound{SchemaKind::kOurs, found};
}

std::optional<SqliteProblem> CreateSchema(SqliteDatabase& database) {
  if (auto problem = database.Execute(kSchemaVersion3)) return problem;
  if (auto problem = database.Execute(kMetaRows)) return problem;
  if (auto problem = WriteDigestKey(database)) return problem;
  return SetVersion(database);
}

std::optional<SqliteProblem> UpgradeSchema(SqliteDatabase& database, std::int64_t fromVersion) {
  if (fromVersion == 1) {
    if (auto problem = Upgrade1To2(database)) return problem;
  }
  if (fromVersion <= 2) {
    if (auto problem = database.Execute(kUpgrade2To3)) return problem;
  }
  return SetVersion(database);
}

std::uint64_t FrameHash(const DigestKey& key, std::span<const std::uint8_t> ax25) {
  const SipHash<1, 3> hash({key.k0, key.k1});
  return hash(std::string_view(reinterpret_cast<const char*>(ax25.data()), ax25.size()));
}

std::int64_t FrameDigest(std::uint64_t hash) {
  // 32 bits are enough to find the few frames to compare byte by byte, and take four bytes in
  // the table and its index instead of eight.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(hash));
}

bool IsTelemetryFrame(std::span<const std::uint8_t> ax25) {
  constexpr std::size_t kKindAt = 16;  // FrameBuffer index 18
  return ax25.size() >= kKindAt + 3 && ax25[kKindAt] == 0xFF && ax25[kKindAt + 1] == 0xFF &&
         ax25[kKindAt + 2] == 0xF0;
}

}  // namespace morvik
