#pragma once
// The only way to hand SQL to a database here: a statement text fixed at compile time, with its
// inputs bound as parameters ($1, $2, ...). A `Sql` cannot be built from a runtime string, so no
// request value can ever become part of a statement.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace server {

class Sql {
 public:
  consteval Sql(const char* text) : text_(text) {}  // NOLINT: implicit from literals on purpose
  const char* text() const { return text_; }

 private:
  const char* text_;
};

using SqlValue = std::variant<std::nullptr_t, std::int64_t, std::string>;
using SqlParams = std::vector<SqlValue>;

// One result row; every column as text (NULL as none), read back with the typed accessors.
class SqlRow {
 public:
  explicit SqlRow(std::vector<std::optional<std::string>> columns) : columns_(std::move(columns)) {}
  std::string Text(std::size_t column) const;
  std::int64_t Int(std::size_t column) const;
  bool IsNull(std::size_t column) const { return !columns_.at(column).has_value(); }

 private:
  std::vector<std::optional<std::string>> columns_;
};
using SqlRows = std::vector<SqlRow>;

// A failure of the database itself (not of the request): the caller answers 500 / exits 2.
class DatabaseError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One connection inside a transaction (writes) or a snapshot (reads).
class SqlSession {
 public:
  virtual ~SqlSession() = default;
  virtual SqlRows Query(Sql sql, const SqlParams& params) = 0;
  // Runs a statement and returns the number of rows it changed.
  virtual std::int64_t Execute(Sql sql, const SqlParams& params) = 0;
};

}  // namespace server
