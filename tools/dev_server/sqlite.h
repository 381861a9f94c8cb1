#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace kelvaro::dev {

class SqlError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

/// A value bound to a statement's next "?" or read from a column.
using SqlValue = std::variant<std::nullptr_t, std::int64_t, std::string>;

/// One open SQLite file. Every value reaches SQL through `?` parameters, never inside the statement's text.
/// Not thread-safe: the server serialises its requests.
class Database {
public:
  /// Opens or creates the file (":memory:" for none) and runs the schema. Throws `SqlError`.
  explicit Database(const std::string& path);
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;
  ~Database();

  /// Runs a statement with its parameters and returns its rows.
  std::vector<std::vector<SqlValue>> query(std::string_view sql, const std::vector<SqlValue>& params = {});
  /// Runs a statement that returns no rows; gives the number of rows it changed.
  int execute(std::string_view sql, const std::vector<SqlValue>& params = {});
  std::int64_t lastInsertId() const;

  /// Runs `work` inside one transaction, rolled back when it throws.
  template <class Work>
  auto transaction(Work&& work) {
    execute("BEGIN IMMEDIATE");
    try {
      if constexpr (std::is_void_v<decltype(work())>) {
        work();
        execute("COMMIT");
      } else {
        auto result = work();
        execute("COMMIT");
        return result;
      }
    } catch (...) {
      execute("ROLLBACK");
      throw;
    }
  }

private:
  sqlite3* db_ = nullptr;
};

/// Helpers for reading a column.
std::int64_t integerOf(const SqlValue& value);
std::string textOf(const SqlValue& value);
bool isNull(const SqlValue& value);

}  // namespace kelvaro::dev
