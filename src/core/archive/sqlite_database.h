// A thin layer over SQLite's C API: a database, its prepared statements and transactions, each
// closing what it opened; every failure is a value (SqliteProblem), never an exception.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace morvik {

struct SqliteProblem {
  int code = 0;         // the extended result code
  int systemError = 0;  // errno of the failed system call, when one failed
  std::string text;

  int PrimaryCode() const { return code & 0xff; }
  // The disk (or the file system's quota) is full.
  bool DiskFull() const;
  // The file is not a database, or one of its pages is damaged.
  bool Damaged() const;
  // Another connection holds the lock longer than the busy timeout.
  bool Busy() const;
};

template <typename T>
using SqliteResult = std::variant<T, SqliteProblem>;

class SqliteStatement {
 public:
  SqliteStatement() = default;
  SqliteStatement(SqliteStatement&& other) noexcept;
  SqliteStatement& operator=(SqliteStatement&& other) noexcept;
  SqliteStatement(const SqliteStatement&) = delete;
  SqliteStatement& operator=(const SqliteStatement&) = delete;
  ~SqliteStatement();

  // Parameters count from 1, as in SQL's "?1". Texts and blobs are not copied: what they view
  // must stay until the statement has run (Run, or Next up to its end or a Reset).
  SqliteStatement& Bind(int index, std::int64_t value);
  SqliteStatement& Bind(int index, std::string_view text);
  SqliteStatement& Bind(int index, std::span<const std::uint8_t> blob);
  SqliteStatement& BindNull(int index);

  enum class Step { kRow, kDone };
  // The next row; the statement is reset after kDone or a problem, ready to be bound again
  // (bindings stay until bound anew).
  SqliteResult<Step> Next();
  // Runs a statement that returns no rows.
  std::optional<SqliteProblem> Run();
  void Reset();

  // Columns count from 0.
  std::int64_t Integer(int column) const;
  bool IsNull(int column) const;
  std::string_view Text(int column) const;
  std::span<const std::uint8_t> Blob(int column) const;

 private:
  friend class SqliteDatabase;
  SqliteStatement(sqlite3* database, sqlite3_stmt* statement)
      : database_(database), statement_(statement) {}

  sqlite3* database_ = nullptr;
  sqlite3_stmt* statement_ = nullptr;
};

class SqliteDatabase {
 public:
  enum class Access { kReadWriteCreate, kReadOnly };

  // Symbolic links are not followed to the database: a planted link never leads a write
  // elsewhere.
  static SqliteResult<SqliteDatabase> Open(const std::string& path, Access access);

  SqliteDatabase() = default;  // no database

  SqliteDatabase(SqliteDatabase&& other) noexcept;
  SqliteDatabase& operator=(SqliteDatabase&& other) noexcept;
  SqliteDatabase(const SqliteDatabase&) = delete;
  SqliteDatabase& operator=(const SqliteDatabase&) = delete;
  ~SqliteDatabase();

  // Statements separated by ";", without rows.
  std::optional<SqliteProblem> Execute(const char* sql);
  SqliteResult<SqliteStatement> Prepare(std::string_view sql);
  // The single integer a query such as "PRAGMA user_version" returns.
  SqliteResult<std::int64_t> QueryInteger(std::string_view sql);
  std::int64_t LastInsertId() const;
  // Rows changed by the last INSERT, UPDATE or DELETE.
  int Changes() const;

  SqliteProblem Problem() const;

 private:
  explicit SqliteDatabase(sqlite3* database) : database_(database) {}

  sqlite3* database_ = nullptr;
};

// A transaction, rolled back when it ends without Commit(). One that writes begins IMMEDIATE:
// the write lock is taken at once, so it never fails half way for a writer that came between;
// one that only reads sees one snapshot of the database throughout.
class SqliteTransaction {
 public:
  enum class Intent { kWrite, kRead };
  static SqliteResult<SqliteTransaction> Begin(SqliteDatabase& database,
                                               Intent intent = Intent::kWrite);

  SqliteTransaction(SqliteTransaction&& other) noexcept;
  SqliteTransaction& operator=(SqliteTransaction&&) = delete;
  SqliteTransaction(const SqliteTransaction&) = delete;
  SqliteTransaction& operator=(const SqliteTransaction&) = delete;
  ~SqliteTransaction();

  std::optional<SqliteProblem> Commit();

 private:
  explicit SqliteTransaction(SqliteDatabase& database) : database_(&database) {}

  SqliteDatabase* database_ = nullptr;
};

}  // namespace morvik
