// Opening the archive: the writer's lock, the checks that tell an archive of ours from anything
// else, the upgrade of an older layout, and an archive that is not ours renamed aside.
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstring>
#include <filesystem>

#include "archive/archive.h"
#include "archive/archive_state.h"
#include "decoding/timestamp_frame.h"

namespace morvik {

namespace {

constexpr std::string_view kSqliteHeader{"SQLite format 3\0", 16};
// What SQLite keeps beside a database; renamed aside with it, so that a new archive never takes
// up the journal of the old one.
constexpr std::string_view kCompanionSuffixes[] = {"-wal", "-shm", "-journal"};

std::int64_t SystemUtcSeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

bool Exists(const std::string& path) {
  struct stat status {};
  return ::lstat(path.c_str(), &status) == 0;
}

// Why the file at path cannot be the archive before SQLite looks at it: not a regular file, or
// bytes that do not begin an SQLite database. Empty when it may be one (or is not there).
std::string NotADatabase(const std::string& path) {
  struct stat status {};
  if (::lstat(path.c_str(), &status) != 0) return {};
  if (!S_ISREG(status.st_mode)) return "it is not a regular file";
  if (status.st_size == 0) return {};
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) return {};  // SQLite then tells why it cannot be opened
  std::array<char, kSqliteHeader.size()> start{};
  const ssize_t got = ::pread(descriptor, start.data(), start.size(), 0);
  ::close(descriptor);
  if (got != static_cast<ssize_t>(start.size()) ||
      std::string_view(start.data(), start.size()) != kSqliteHeader) {
    return "it is not an SQLite database";
  }
  return {};
}

// rename(2) that never replaces a file; where the file system cannot promise that, the name is
// looked at first.
int RenameWithoutReplacing(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return -1;
  if (Exists(to)) {
    errno = EEXIST;
    return -1;
  }
  return ::rename(from.c_str(), to.c_str());
}

// archive.sqlite -> archive-damaged-YYYYMMDD-HHMMSS.sqlite (then -2, -3 ... when taken).
std::string AsideName(const std::string& path, std::int64_t utcSeconds, int attempt) {
  const std::filesystem::path original(path);
  std::string stamp(UtcTimeText(utcSeconds).View());  // YYYY-MM-DD HH:MM:SS
  std::string compact;
  for (const char c : stamp) {
    if (c >= '0' && c <= '9') compact += c;
    if (c == ' ') compact += '-';
  }
  std::string name = original.stem().string() + "-damaged-" + compact;
  if (attempt > 1) {
    name += '-';
    name += std::to_string(attempt);
  }
  name += original.extension().string();
  return (original.parent_path() / name).string();
}

// Renames the archive and its companions aside without replacing anything; the new name, or
// the reason it could not be renamed.
std::variant<std::string, std::string> RenameAside(const std::string& path,
                                                   std::int64_t utcSeconds) {
  constexpr int kMostAttempts = 1000;
  for (int attempt = 1; attempt <= kMostAttempts; ++attempt) {
    const std::string aside = AsideName(path, utcSeconds, attempt);
    bool taken = Exists(aside);
    for (const auto suffix : kCompanionSuffixes)
      taken = taken || Exists(aside + std::string(suffix));
    if (taken) continue;
    if (RenameWithoutReplacing(path, aside) != 0) {
      if (errno == EEXIST) continue;
      return std::variant<std::string, std::string>(std::in_place_index<1>, std::strerror(errno));
    }
    for (const auto suffix : kCompanionSuffixes) {
      const std::string from = path + std::string(suffix);
      if (Exists(from)) {
        RenameWithoutReplacing(from, aside + std::string(suffix));
      }
    }
    return std::variant<std::string, std::string>(std::in_place_index<0>, aside);
  }
  return std::variant<std::string, std::string>(std::in_place_index<1>,
                                                "every name for it is taken");
}

// Pages of 32 KiB: a year's import makes a quarter of the b-tree work that pages of 4 KiB
// cost. The pages an import touches stay in memory (64 MiB) instead of being read again from the
// system, and the write-ahead log is folded into the file every 128 MiB and cut back to 64 MiB.
// The file is read, not mapped: a year read in time order costs a fault for every 4 KiB mapped
// (a load of the year took 0.38 s mapped, 0.32 s read) and would count the whole file in the
// program's memory.
constexpr const char* kPageSize = "PRAGMA page_size = 32768";
constexpr const char* kCacheSettings =
    "PRAGMA cache_size = -65536; PRAGMA mmap_size = 0; "
    "PRAGMA wal_autocheckpoint = 4000; PRAGMA journal_size_limit = 67108864";

struct NotOurs {
  std::string reason;
};
struct Refused {
  ArchiveProblem problem;
};
using Prepared = std::variant<SqliteDatabase, NotOurs, Refused>;

std::string SchemaText(std::int64_t version) {
  return "its layout is version " + std::to_string(version) + ", this program knows up to " +
         std::to_string(kArchiveSchemaVersion);
}

// Whether the writer before marked its end as clean. The first layout has no mark, and the
// second had none at first.
bool EndedCleanly(SqliteDatabase& database, const SchemaFound& found) {
  if (found.version < 2) return false;
  auto query = Must(database.Prepare("SELECT value FROM meta WHERE key = ?1"));
  query.Bind(1, kWriterOpenKey);
  if (!NextRow(query)) return false;
  const bool clean = !query.IsNull(0) && query.Integer(0) == 0;
  query.Reset();
  return clean;
}

// Opens the writer's database and makes it an archive of the present layout.
Prepared OpenForWriting(const ArchiveOptions& options) {
  if (auto reason = NotADatabase(options.path); !reason.empty()) return NotOurs{reason};
  auto opened = SqliteDatabase::Open(options.path, SqliteDatabase::Access::kReadWriteCreate);
  if (auto* problem = std::get_if<SqliteProblem>(&opened)) {
    if (problem->Damaged()) return NotOurs{problem->text};
    return Refused{{ArchiveProblem::Kind::kOther, "the archive " + ArchiveName(options.path) +
                                                      " cannot be opened: " + problem->text}};
  }
  SqliteDatabase database = std::move(std::get<SqliteDatabase>(opened));
  try {
    const auto found = Must(InspectSchema(database));
    switch (found.kind) {
      case SchemaKind::kForeign:
        return NotOurs{"it is the database of another application"};
      case SchemaKind::kBroken:
        return NotOurs{"tables of the archive are missing"};
      case SchemaKind::kOurs:
        if (found.version > kArchiveSchemaVersion) {
          return Refused{{ArchiveProblem::Kind::kNewerVersion,
                          "the archive " + ArchiveName(options.path) +
                              " was written by a newer version of the program (" +
                              SchemaText(found.version) + "): it is left as it is and not used"}};
        }
        break;
      case SchemaKind::kEmpty:
        break;
    }
    if (found.kind == SchemaKind::kOurs &&
        (options.checkWhenOpened ||
         (options.checkAfterUncleanEnd && !EndedCleanly(database, found)))) {
      auto check = Must(database.Prepare("PRAGMA quick_check(1)"));
      NextRow(check);
      const std::string verdict(check.Text(0));
      check.Reset();
      if (verdict != "ok") return NotOurs{"its check failed: " + verdict};
    }
    // Before the journal becomes WAL, when the page size of a new database can still change.
    if (found.kind == SchemaKind::kEmpty) Must(database.Execute(kPageSize));
    auto journal = Must(database.Prepare("PRAGMA journal_mode = WAL"));
    NextRow(journal);
    const std::string mode(journal.Text(0));
    journal.Reset();
    if (mode != "wal") {
      return Refused{{ArchiveProblem::Kind::kOther, "the archive " + ArchiveName(options.path) +
                                                        " cannot be opened: its journal is " +
                                                        mode + ", not WAL"}};
    }
    // FULL: every commit is on the disk before Add returns, as every frame of the capture file
    // is; the commits come in batches, so the cost is one sync per batch.
    Must(database.Execute("PRAGMA synchronous = FULL"));
    Must(database.Execute(kCacheSettings));
    if (options.mostPages > 0) {
      const std::string limit = "PRAGMA max_page_count = " + std::to_string(options.mostPages);
      Must(database.Execute(limit.c_str()));
    }
    if (found.kind == SchemaKind::kEmpty || found.version < kArchiveSchemaVersion) {
      auto transaction = Must(SqliteTransaction::Begin(database));
      Must(found.kind == SchemaKind::kEmpty ? CreateSchema(database)
                                            : UpgradeSchema(database, found.version));
      Must(transaction.Commit());
    }
    // Until the writer ends cleanly (~Archive), the next opening checks the archive.
    auto marker = Must(database.Prepare("INSERT OR REPLACE INTO meta(key, value) VALUES (?1, 1)"));
    Must(marker.Bind(1, kWriterOpenKey).Run());
  } catch (const SqliteFailure& failure) {
    if (failure.problem.Damaged()) return NotOurs{failure.problem.text};
    ArchiveProblem problem{
        ArchiveProblem::Kind::kOther,
        "the archive " + ArchiveName(options.path) + " cannot be opened: " + failure.problem.text};
    if (failure.problem.DiskFull()) {
      problem = {ArchiveProblem::Kind::kDiskFull, "the archive " + ArchiveName(options.path) +
                                                      " cannot be opened: the disk is full"};
    }
    return Refused{problem};
  }
  return database;
}

// A reader takes the archive as the writer keeps it; it changes nothing, not even a damaged one.
Prepared OpenForReading(const ArchiveOptions& options) {
  const std::string name = ArchiveName(options.path);
  if (!Exists(options.path)) {
    return Refused{{ArchiveProblem::Kind::kNoArchive, "there is no archive " + name + " yet"}};
  }
  if (auto reason = NotADatabase(options.path); !reason.empty()) {
    return Refused{
        {ArchiveProblem::Kind::kDamaged, "the archive " + name + " cannot be read: " + reason}};
  }
  auto opened = SqliteDatabase::Open(options.path, SqliteDatabase::Access::kReadOnly);
  if (auto* problem = std::get_if<SqliteProblem>(&opened)) {
    return Refused{{ArchiveProblem::Kind::kOther,
                    "the archive " + name + " cannot be opened: " + problem->text}};
  }
  SqliteDatabase database = std::move(std::get<SqliteDatabase>(opened));
  try {
    const auto found = Must(InspectSchema(database));
    if (found.kind != SchemaKind::kOurs) {
      return Refused{{ArchiveProblem::Kind::kDamaged,
                      "the archive " + name + " cannot be read: it is not an archive"}};
    }
    if (found.version != kArchiveSchemaVersion) {
      return Refused{{found.version > kArchiveSchemaVersion ? ArchiveProblem::Kind::kNewerVersion
                                                            : ArchiveProblem::Kind::kOther,
                      "the archive " + name + " cannot be read (" + SchemaText(found.version) +
                          "); the program that writes it brings it to its own layout"}};
    }
  } catch (const SqliteFailure& failure) {
    return Refused{{ArchiveProblem::Kind::kOther,
                    "the archive " + name + " cannot be read: " + failure.problem.text}};
  }
  return database;
}

}  // namespace

std::string ArchiveName(const std::string& path) {
  return std::filesystem::path(path).filename().string();
}

ArchiveOpening Archive::Open(const ArchiveOptions& options) {
  ArchiveOpening opening;
  const std::string name = ArchiveName(options.path);
  auto state = std::make_unique<State>();
  state->options = options;

  auto lock = ExclusiveLock::TakeFile(options.path + ".lock");
  if (auto* held = std::get_if<ExclusiveLock>(&lock)) {
    state->lock.emplace(std::move(*held));
  } else {
    state->readOnly = true;
    const IoError& error = std::get<IoError>(lock);
    opening.notices.push_back(
        HeldByAnotherProgram(error)
            ? "the archive " + name +
                  " is written by another program on this folder: it is only read here"
            : "the archive " + name + " cannot be locked for writing (" + error.description +
                  "): it is only read here");
  }

  std::optional<SqliteDatabase> database;
  if (state->readOnly) {
    auto prepared = OpenForReading(options);
    if (auto* refused = std::get_if<Refused>(&prepared)) {
      opening.problem = std::move(refused->problem);
      return opening;
    }
    database.emplace(std::move(std::get<SqliteDatabase>(prepared)));
  } else {
    // Once renamed aside, the new archive is made in its place; a second failure is told.
    for (int round = 0; round < 2 && !database; ++round) {
      auto prepared = OpenForWriting(options);
      if (auto* refused = std::get_if<Refused>(&prepared)) {
        opening.problem = std::move(refused->problem);
        return opening;
      }
      if (auto* notOurs = std::get_if<NotOurs>(&prepared)) {
        const std::int64_t now = options.utcSeconds ? options.utcSeconds() : SystemUtcSeconds();
        auto renamed = RenameAside(options.path, now);
        if (renamed.index() == 1) {
          opening.problem = {ArchiveProblem::Kind::kDamaged,
                             "the archive " + name + " is not usable (" + notOurs->reason +
                                 ") and cannot be renamed aside: " + std::get<1>(renamed)};
          return opening;
        }
        opening.notices.push_back("the archive " + name + " was not usable (" + notOurs->reason +
                                  "): it was renamed to " + ArchiveName(std::get<0>(renamed)) +
                                  " and a new archive was started");
        continue;
      }
      database.emplace(std::move(std::get<SqliteDatabase>(prepared)));
    }
    if (!database) {
      opening.problem = {ArchiveProblem::Kind::kDamaged,
                         "the archive " + name + " cannot be started anew"};
      return opening;
    }
  }

  state->database = std::move(*database);
  try {
    state->key = {static_cast<std::uint64_t>(state->MetaInteger("digest_key_0").value_or(0)),
                  static_cast<std::uint64_t>(state->MetaInteger("digest_key_1").value_or(0))};
  } catch (const SqliteFailure& failure) {
    opening.problem = state->ProblemOf(failure.problem);
    return opening;
  }
  opening.archive.reset(new Archive(std::move(state)));
  return opening;
}

}  // namespace morvik
