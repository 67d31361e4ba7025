#include "archive/sqlite_database.h"

#include <sqlite3.h>

#include <cerrno>
#include <utility>

namespace morvik {

namespace {

// How long a statement waits for another program's lock (a reader's checkpoint, a writer's
// commit) before it says so.
constexpr int kBusyTimeoutMilliseconds = 5000;

// The error number of the failed system call of a file of the database: the database's own, or
// its write-ahead log's. sqlite3_system_errno reads errno when the error comes back up, which a
// write that failed in the log does not always leave as the write left it.
int LastErrnoOfFiles(sqlite3* database) {
  int number = 0;
  if (sqlite3_file_control(database, "main", SQLITE_FCNTL_LAST_ERRNO, &number) == SQLITE_OK &&
      number != 0)
    return number;
  sqlite3_file* journal = nullptr;
  if (sqlite3_file_control(database, "main", SQLITE_FCNTL_JOURNAL_POINTER, &journal) != SQLITE_OK ||
      journal == nullptr || journal->pMethods == nullptr)
    return 0;
  number = 0;
  if (journal->pMethods->xFileControl(journal, SQLITE_FCNTL_LAST_ERRNO, &number) != SQLITE_OK)
    return 0;
  return number;
}

SqliteProblem ProblemOf(sqlite3* database, int code) {
  SqliteProblem problem;
  problem.code = code;
  problem.systemError = database != nullptr ? sqlite3_system_errno(database) : 0;
  if (database != nullptr && problem.systemError == 0 && (code & 0xff) == SQLITE_IOERR)
    problem.systemError = LastErrnoOfFiles(database);
  problem.text = database != nullptr && sqlite3_extended_errcode(database) == code
                     ? sqlite3_errmsg(database)
                     : sqlite3_errstr(code);
  return problem;
}

}  // namespace

bool SqliteProblem::DiskFull() const {
  if (PrimaryCode() == SQLITE_FULL) return true;
  return PrimaryCode() == SQLITE_IOERR &&
         (systemError == ENOSPC || systemError == EDQUOT || systemError == EFBIG);
}

bool SqliteProblem::Damaged() const {
  return PrimaryCode() == SQLITE_CORRUPT || PrimaryCode() == SQLITE_NOTADB;
}

bool SqliteProblem::Busy() const {
  return PrimaryCode() == SQLITE_BUSY || PrimaryCode() == SQLITE_LOCKED;
}

SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept
    : database_(std::exchange(other.database_, nullptr)),
      statement_(std::exchange(other.statement_, nullptr)) {}

SqliteStatement& SqliteStatement::operator=(SqliteStatement&& other) noexcept {
  if (this != &other) {
    sqlite3_finalize(statement_);
    database_ = std::exchange(other.database_, nullptr);
    statement_ = std::exchange(other.statement_, nullptr);
  }
  return *this;
}

SqliteStatement::~SqliteStatement() {
  sqlite3_finalize(statement_);
}

SqliteStatement& SqliteStatement::Bind(int index, std::int64_t value) {
  sqlite3_bind_int64(statement_, index, value);
  return *this;
}

SqliteStatement& SqliteStatement::Bind(int index, std::string_view text) {
  // A text of no characters is still a text, not NULL.
  static constexpr char kNothing = 0;
  sqlite3_bind_text64(statement_, index, text.empty() ? &kNothing : text.data(), text.size(),
                      SQLITE_STATIC, SQLITE_UTF8);
  return *this;
}

SqliteStatement& SqliteStatement::Bind(int index, std::span<const std::uint8_t> blob) {
  static constexpr std::uint8_t kNothing = 0;
  sqlite3_bind_blob64(statement_, index, blob.empty() ? &kNothing : blob.data(), blob.size(),
                      SQLITE_STATIC);
  return *this;
}

SqliteStatement& SqliteStatement::BindNull(int index) {
  sqlite3_bind_null(statement_, index);
  return *this;
}

SqliteResult<SqliteStatement::Step> SqliteStatement::Next() {
  const int code = sqlite3_step(statement_);
  if (code == SQLITE_ROW) return Step::kRow;
  if (code == SQLITE_DONE) {
    Reset();
    return Step::kDone;
  }
  SqliteProblem problem = ProblemOf(database_, sqlite3_extended_errcode(database_));
  Reset();
  return problem;
}

std::optional<SqliteProblem> SqliteStatement::Run() {
  auto step = Next();
  if (auto* problem = std::get_if<SqliteProblem>(&step)) return std::move(*problem);
  if (std::get<Step>(step) == Step::kRow) Reset();
  return std::nullopt;
}

void SqliteStatement::Reset() {
  sqlite3_reset(statement_);
}

std::int64_t SqliteStatement::Integer(int column) const {
  return sqlite3_column_int64(statement_, column);
}

bool SqliteStatement::IsNull(int column) const {
  return sqlite3_column_type(statement_, column) == SQLITE_NULL;
}

std::string_view SqliteStatement::Text(int column) const {
  const auto* text = sqlite3_column_text(statement_, column);
  const int size = sqlite3_column_bytes(statement_, column);
  if (text == nullptr) return {};
  return {reinterpret_cast<const char*>(text), static_cast<std::size_t>(size)};
}

std::span<const std::uint8_t> SqliteStatement::Blob(int column) const {
  const auto* blob = static_cast<const std::uint8_t*>(sqlite3_column_blob(statement_, column));
  const int size = sqlite3_column_bytes(statement_, column);
  if (blob == nullptr) return {};
  return {blob, static_cast<std::size_t>(size)};
}

SqliteResult<SqliteDatabase> SqliteDatabase::Open(const std::string& path, Access access) {
  const int flags = (access == Access::kReadOnly ? SQLITE_OPEN_READONLY
                                                 : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) |
                    SQLITE_OPEN_NOFOLLOW | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE;
  sqlite3* handle = nullptr;
  const int code = sqlite3_open_v2(path.c_str(), &handle, flags, nullptr);
  SqliteDatabase database(handle);
  if (code != SQLITE_OK) return ProblemOf(handle, code);
  sqlite3_extended_result_codes(handle, 1);
  sqlite3_busy_timeout(handle, kBusyTimeoutMilliseconds);
  return database;
}

SqliteDatabase::SqliteDatabase(SqliteDatabase&& other) noexcept
    : database_(std::exchange(other.database_, nullptr)) {}

SqliteDatabase& SqliteDatabase::operator=(SqliteDatabase&& other) noexcept {
  if (this != &other) {
    sqlite3_close_v2(database_);
    database_ = std::exchange(other.database_, nullptr);
  }
  return *this;
}

SqliteDatabase::~SqliteDatabase() {
  sqlite3_close_v2(database_);
}

std::optional<SqliteProblem> SqliteDatabase::Execute(const char* sql) {
  const int code = sqlite3_exec(database_, sql, nullptr, nullptr, nullptr);
  if (code != SQLITE_OK) return ProblemOf(database_, sqlite3_extended_errcode(database_));
  return std::nullopt;
}

SqliteResult<SqliteStatement> SqliteDatabase::Prepare(std::string_view sql) {
  sqlite3_stmt* statement = nullptr;
  const int code = sqlite3_prepare_v3(database_, sql.data(), static_cast<int>(sql.size()),
                                      SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
  if (code != SQLITE_OK) return ProblemOf(database_, sqlite3_extended_errcode(database_));
  return SqliteStatement(database_, statement);
}

SqliteResult<std::int64_t> SqliteDatabase::QueryInteger(std::string_view sql) {
  auto prepared = Prepare(sql);
  if (auto* problem = std::get_if<SqliteProblem>(&prepared)) return std::move(*problem);
  auto& statement = std::get<SqliteStatement>(prepared);
  auto step = statement.Next();
  if (auto* problem = std::get_if<SqliteProblem>(&step)) return std::move(*problem);
  if (std::get<SqliteStatement::Step>(step) == SqliteStatement::Step::kDone) return 0;
  return statement.Integer(0);
}

std::int64_t SqliteDatabase::LastInsertId() const {
  return sqlite3_last_insert_rowid(database_);
}

int SqliteDatabase::Changes() const {
  return sqlite3_changes(database_);
}

SqliteProblem SqliteDatabase::Problem() const {
  return ProblemOf(database_, sqlite3_extended_errcode(database_));
}

SqliteResult<SqliteTransaction> SqliteTransaction::Begin(SqliteDatabase& database, Intent intent) {
  if (auto problem = database.Execute(intent == Intent::kWrite ? "BEGIN IMMEDIATE" : "BEGIN")) {
    return std::move(*problem);
  }
  return SqliteTransaction(database);
}

SqliteTransaction::SqliteTransaction(SqliteTransaction&& other) noexcept
    : database_(std::exchange(other.database_, nullptr)) {}

SqliteTransaction::~SqliteTransaction() {
  // After a failed statement SQLite may have rolled back already; the ROLLBACK then only fails.
  if (database_ != nullptr) database_->Execute("ROLLBACK");
}

std::optional<SqliteProblem> SqliteTransaction::Commit() {
  auto problem = database_->Execute("COMMIT");
  if (!problem) database_ = nullptr;
  return problem;
}

}  // namespace morvik
