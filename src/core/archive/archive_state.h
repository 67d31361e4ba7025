// What an open archive holds, shared by the files that implement Archive (not for other
// modules). Inside them a failed SQLite call throws SqliteFailure, which every public function
// of Archive catches and returns as an ArchiveProblem: no exception leaves the archive.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>

#include "archive/archive.h"
#include "archive/archive_schema.h"
#include "archive/recent_frames.h"
#include "archive/sqlite_database.h"
#include "io/exclusive_lock.h"

namespace morvik {

struct SqliteFailure {
  SqliteProblem problem;
};

template <typename T>
T Must(SqliteResult<T> result) {
  if (auto* problem = std::get_if<SqliteProblem>(&result)) throw SqliteFailure{std::move(*problem)};
  return std::move(std::get<T>(result));
}

inline void Must(std::optional<SqliteProblem> problem) {
  if (problem) throw SqliteFailure{std::move(*problem)};
}

// Steps a statement: true for a row, false when done.
inline bool NextRow(SqliteStatement& statement) {
  return Must(statement.Next()) == SqliteStatement::Step::kRow;
}

// The statements an archive prepares once and keeps.
enum class Query : std::size_t {
  kCandidates,
  kWideCandidates,
  kFrameBytes,
  kSetWide,
  kDropWide,
  kInsertFrame,
  kUpdateFrame,
  kDeleteFrame,
  kInsertReception,
  kMoveReceptions,
  kDropReceptions,
  kStationId,
  kInsertStation,
  kSourceId,
  kInsertSource,
  kReceptionsOf,
  kFramesBetween,
  kMetaValue,
  kSetMeta,
  kAddToMeta,
  kCount,
};

// The key of meta that is 1 while a writer has the archive open.
inline constexpr std::string_view kWriterOpenKey = "writer_open";

struct Archive::State {
  ArchiveOptions options;
  SqliteDatabase database;
  std::optional<ExclusiveLock> lock;  // held by the writer
  bool readOnly = false;
  DigestKey key;
  std::array<std::optional<SqliteStatement>, static_cast<std::size_t>(Query::kCount)> statements;
  // Names and ids of stations and sources as far as they were looked up; forgotten when a
  // transaction is rolled back, since the ids it made are gone.
  std::unordered_map<std::string, std::int64_t> stationIds;
  std::unordered_map<std::string, std::int64_t> sourceIds;
  std::unordered_map<std::int64_t, std::string> stationNames;
  std::unordered_map<std::int64_t, std::string> sourceNames;
  // The frames made since an import began (or in the Add going on, outside imports).
  RecentFrames recent;
  bool importing = false;
  bool recentCurrent = false;    // recent holds every frame made since it started
  std::int64_t nextFrameId = 1;  // the id of the next frame made, during an Add
  // A page was found damaged while the archive was in use: the writer does not mark its end as
  // clean, so the next opening checks the archive and renames it aside.
  bool damagedInUse = false;

  SqliteStatement& Prepared(Query query);
  std::optional<std::int64_t> MetaInteger(std::string_view key);
  void SetMeta(std::string_view key, std::optional<std::int64_t> value);
  void AddToMeta(std::string_view key, std::int64_t amount);
  void ForgetNames();
  ArchiveProblem ProblemOf(const SqliteProblem& problem);
};

// The archive's file name, for texts.
std::string ArchiveName(const std::string& path);

// Brings the passes table up to date over the span left to be redone (writer), or works out the
// passes of that span without writing them (reader).
std::vector<ArchivePass> CurrentPasses(Archive::State& state);
// Marks the span [from, to] as changed, for the passes to be redone.
void MarkPassesChanged(Archive::State& state, std::int64_t from, std::int64_t to);

}  // namespace morvik
