#pragma once
// A database the store runs its fixed statements on: SQLite or PostgreSQL.
#include <functional>
#include <memory>
#include <string>

#include "server/store/Sql.h"

namespace server {

enum class Dialect { kSqlite, kPostgres };

class Database {
 public:
  virtual ~Database() = default;
  virtual Dialect dialect() const = 0;
  // Runs `work` in one transaction and commits it; an exception rolls it back and goes on to the
  // caller. The commit has happened when Write returns.
  virtual void Write(const std::function<void(SqlSession&)>& work) = 0;
  // Runs `work` on one consistent snapshot, possibly at the same time as other reads and a write.
  virtual void Read(const std::function<void(SqlSession&)>& work) = 0;
  // One statement, which sees one snapshot by itself: no transaction around it, so a database over a
  // socket answers in one round trip instead of three.
  virtual SqlRows QueryOnce(Sql sql, const SqlParams& params) {
    SqlRows rows;
    Read([&](SqlSession& session) { rows = session.Query(sql, params); });
    return rows;
  }
};

struct SqliteOptions {
  std::string path;
  bool full_sync = false;  // fsync on every commit: survives power loss, not only a killed process
  int readers = 8;
};

struct PostgresOptions {
  std::string conninfo;  // a postgresql:// address, as libpq reads it
  int connections = 8;
};

// Both throw DatabaseError with a message naming what failed when the database cannot be opened.
std::unique_ptr<Database> OpenSqlite(const SqliteOptions& options);
std::unique_ptr<Database> OpenPostgres(const PostgresOptions& options);

}  // namespace server
