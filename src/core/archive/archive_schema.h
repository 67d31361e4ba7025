// The layout of the archive's database and its version: PRAGMA application_id marks the file as
// the program's archive, PRAGMA user_version holds the version of its layout. An archive of an
// older version is upgraded in place, inside one transaction.
//
//   frames       one row per frame, kept in time order (its time, then its id): its time (that
//                of its earliest reception to the millisecond, else of its earliest in whole
//                seconds), how far its receptions spread before and after that time, a digest
//                and the kind of its bytes, the AX.25 bytes once
//   receptions   who heard which frame when, from which source (one row each, never twice)
//   stations, sources   the names the receptions use
//   wide_frames  the frames whose receptions spread over more than an hour
//   passes       the frames grouped into passes; kept up to date lazily over the span that
//                "passes_dirty_from/to" of meta name
//   imported_files      the SHA-256 and size of every file whose import completed
//   meta         the digest's key, the counts, the widest spread, the passes still to be redone,
//                whether a writer has the archive open ("writer_open": it did not end cleanly
//                when it is still 1 at the next opening)
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "archive/sqlite_database.h"

namespace morvik {

inline constexpr std::int64_t kArchiveApplicationId = 0x4D52564B;  // "MRVK"
inline constexpr std::int64_t kArchiveSchemaVersion = 3;

// The index that finds the frames of some bytes near a time is on (time_ms >> 22, digest):
// frames are indexed by the span of about 70 minutes they fall in, so that frames added in time
// order fill the index at its end instead of all over it. A frame whose receptions spread more
// than an hour is also listed in wide_frames, where it is found whatever its span.
inline constexpr int kDigestBucketShift = 22;
inline constexpr std::int64_t kWideSpreadMilliseconds = 3'600'000;

enum class SchemaKind {
  kEmpty,    // a new database: nothing in it yet
  kOurs,     // the program's archive, of some version
  kForeign,  // another application's database
  kBroken,   // marked as ours, but tables are missing
};

struct SchemaFound {
  SchemaKind kind = SchemaKind::kEmpty;
  std::int64_t version = 0;
};

SqliteResult<SchemaFound> InspectSchema(SqliteDatabase& database);

// Inside the caller's transaction.
std::optional<SqliteProblem> CreateSchema(SqliteDatabase& database);
std::optional<SqliteProblem> UpgradeSchema(SqliteDatabase& database, std::int64_t fromVersion);

// What the digest of a frame's bytes and its kind are, as the frames table keeps them.
struct DigestKey {
  std::uint64_t k0 = 0;
  std::uint64_t k1 = 0;
};
std::uint64_t FrameHash(const DigestKey& key, std::span<const std::uint8_t> ax25);
// The digest the tables keep: 32 bits of the hash.
std::int64_t FrameDigest(std::uint64_t hash);

// A telemetry frame, which becomes a record: its information field begins with FF FF F0. Told
// from the frame's own bytes alone.
bool IsTelemetryFrame(std::span<const std::uint8_t> ax25);

}  // namespace morvik
