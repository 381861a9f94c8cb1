/*
 * Keeps the development server's data in SQLite: opening a Database creates the tables that are
 * absent, and query() and execute() then run one statement per call. Each call prepares a
 * Statement, binds its values, steps it to the end and finalises it on the way out, also when an
 * exception ends the call early. Inside Statement every result code goes through check(), which
 * turns a failure into SqlError. Cells come back as SqlValue and are read with integerOf(),
 * textOf() and isNull().
 */
#include "sqlite.h"

#include <sqlite3.h>

namespace kelvaro::dev {

namespace {

// Row and done pass as success because sqlite3_step() answers with them. The message is the
// connection's latest error, so call this before anything else uses db.
void check(sqlite3* db, int code, std::string_view what) {
  if (code != SQLITE_OK && code != SQLITE_DONE && code != SQLITE_ROW) {
    throw SqlError(std::string(what) + ": " + sqlite3_errmsg(db));
  }
}

class Statement {
public:
  Statement(sqlite3* db, std::string_view sql) : db_(db) {
    // The length is passed because a string_view need not end in a zero byte. Only the first
    // statement of the text is compiled.
    check(db, sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &statement_, nullptr), "prepare");
  }
  ~Statement() { sqlite3_finalize(statement_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  void bind(const std::vector<SqlValue>& params) {
    // SQLite numbers parameters from 1, hence i + 1. A value too many fails as out of range and
    // throws; a "?" left without a value reads as NULL.
    for (int i = 0; i < static_cast<int>(params.size()); ++i) {
      const SqlValue& value = params[static_cast<size_t>(i)];
      int code = SQLITE_OK;
      if (std::holds_alternative<std::nullptr_t>(value)) {
        code = sqlite3_bind_null(statement_, i + 1);
      } else if (const auto* number = std::get_if<std::int64_t>(&value)) {
        code = sqlite3_bind_int64(statement_, i + 1, *number);
      } else {
        const auto& text = std::get<std::string>(value);
        // SQLITE_TRANSIENT makes SQLite copy the text, so the caller's string need not outlive the
        // call.
        code = sqlite3_bind_text(statement_, i + 1, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
      }
      check(db_, code, "bind");
    }
  }

  /// False when the statement is done.
  bool step() {
    const int code = sqlite3_step(statement_);
    check(db_, code, "step");
    return code == SQLITE_ROW;
  }

  std::vector<SqlValue> row() const {
    std::vector<SqlValue> values;
    const int count = sqlite3_column_count(statement_);
    for (int i = 0; i < count; ++i) {
      switch (sqlite3_column_type(statement_, i)) {
        case SQLITE_NULL:
          values.emplace_back(nullptr);
          break;
        case SQLITE_INTEGER:
          values.emplace_back(static_cast<std::int64_t>(sqlite3_column_int64(statement_, i)));
          break;
        default: {
          // Reals and blobs land here too: 1.5 comes back as "1.5". The text is fetched before its
          // byte count, because fetching may convert the value and the count must be that of the
          // converted text.
          const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, i));
          values.emplace_back(std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement_, i))));
        }
      }
    }
    return values;
  }

private:
  sqlite3* db_;
  sqlite3_stmt* statement_ = nullptr;
};

// Runs at each open, so every CREATE has IF NOT EXISTS; a table that exists is left as it is, even
// if its columns differ from these. The foreign_keys setting belongs to the connection and is
// needed each time for the cascades to work.
constexpr std::string_view kSchema = R"sql(
PRAGMA journal_mode = WAL;
PRAGMA synchronous = NORMAL;
PRAGMA foreign_keys = ON;
CREATE TABLE IF NOT EXISTS shops (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  owner_id INTEGER NOT NULL,
  body TEXT NOT NULL,
  created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS users (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  shop_id INTEGER,
  email TEXT NOT NULL UNIQUE COLLATE NOCASE,
  password TEXT,
  pin TEXT,
  email_verified INTEGER NOT NULL DEFAULT 0,
  body TEXT NOT NULL,
  created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS tokens (
  digest TEXT PRIMARY KEY,
  user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  created_at TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS codes (
  user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  purpose TEXT NOT NULL,
  digest TEXT NOT NULL,
  expires_at TEXT NOT NULL,
  PRIMARY KEY (user_id, purpose)
);
CREATE TABLE IF NOT EXISTS records (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  shop_id INTEGER NOT NULL,
  kind TEXT NOT NULL,
  client_id TEXT NOT NULL,
  body TEXT NOT NULL,
  created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL,
  changed_at TEXT NOT NULL,
  UNIQUE (shop_id, kind, client_id)
);
CREATE INDEX IF NOT EXISTS records_by_change ON records (shop_id, kind, changed_at, client_id);
CREATE TABLE IF NOT EXISTS objects (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  shop_id INTEGER NOT NULL,
  kind TEXT NOT NULL,
  body TEXT NOT NULL,
  created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS objects_by_kind ON objects (shop_id, kind, id);
)sql";

}  // namespace

Database::Database(const std::string& path) {
  const int code = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (code != SQLITE_OK) {
    // A failed open usually still leaves a handle. Its message is copied first, since closing
    // frees it.
    const std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
    sqlite3_close(db_);
    throw SqlError("open " + path + ": " + message);
  }
  sqlite3_busy_timeout(db_, 5000);
  char* error = nullptr;
  if (sqlite3_exec(db_, kSchema.data(), nullptr, nullptr, &error) != SQLITE_OK) {
    const std::string message = error ? error : "schema";
    sqlite3_free(error);
    // The destructor does not run when a constructor throws, so the handle is closed here.
    sqlite3_close(db_);
    throw SqlError(message);
  }
}

Database::~Database() {
  sqlite3_close(db_);
}

std::vector<std::vector<SqlValue>> Database::query(std::string_view sql, const std::vector<SqlValue>& params) {
  Statement statement(db_, sql);
  statement.bind(params);
  std::vector<std::vector<SqlValue>> rows;
  while (statement.step()) rows.push_back(statement.row());
  return rows;
}

int Database::execute(std::string_view sql, const std::vector<SqlValue>& params) {
  Statement statement(db_, sql);
  statement.bind(params);
  while (statement.step()) {
  }
  // After a statement such as BEGIN this is still the count of the last INSERT, UPDATE or DELETE.
  return sqlite3_changes(db_);
}

std::int64_t Database::lastInsertId() const {
  return sqlite3_last_insert_rowid(db_);
}

std::int64_t integerOf(const SqlValue& value) {
  if (const auto* number = std::get_if<std::int64_t>(&value)) return *number;
  // Throws std::invalid_argument when the text does not start with a number; "12abc" gives 12.
  // NULL falls through to 0.
  if (const auto* text = std::get_if<std::string>(&value)) return std::stoll(*text);
  return 0;
}

std::string textOf(const SqlValue& value) {
  if (const auto* text = std::get_if<std::string>(&value)) return *text;
  if (const auto* number = std::get_if<std::int64_t>(&value)) return std::to_string(*number);
  return {};
}

bool isNull(const SqlValue& value) {
  return std::holds_alternative<std::nullptr_t>(value);
}

}  // namespace kelvaro::dev
