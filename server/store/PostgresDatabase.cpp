/*
 * Runs fixed SQL on PostgreSQL through a pool of libpq connections opened up front. A caller
 * borrows an idle connection, waiting if there is none, has it reset if its link was lost, does
 * its work and gives it back, also when something throws. Read and Write wrap the work in a
 * transaction, while QueryOnce sends a single statement without one. Statements are prepared on
 * first use and remembered per connection, so a reset has to forget them.
 */
#include <libpq-fe.h>

#include <condition_variable>
#include <map>
#include <mutex>
#include <vector>

#include "server/store/Database.h"

namespace server {
namespace {

// Owns one libpq result, so that PQclear also runs when Check throws.
class PgResult {
 public:
  explicit PgResult(PGresult* result) : result_(result) {}
  ~PgResult() { PQclear(result_); }
  PgResult(const PgResult&) = delete;
  PgResult& operator=(const PgResult&) = delete;
  PGresult* get() const { return result_; }

 private:
  PGresult* result_;
};

class PostgresConnection final : public SqlSession {
 public:
  explicit PostgresConnection(const std::string& conninfo) : conn_(PQconnectdb(conninfo.c_str())) {
    if (conn_ == nullptr || PQstatus(conn_) != CONNECTION_OK) {
      // The message is copied first, since PQfinish frees the buffer it lies in. The destructor
      // does not run when a constructor throws, so the connection is closed here.
      const std::string message = conn_ ? PQerrorMessage(conn_) : "out of memory";
      PQfinish(conn_);
      conn_ = nullptr;
      throw DatabaseError("cannot connect to PostgreSQL: " + Trimmed(message));
    }
    PgResult quiet(PQexec(conn_, "SET client_min_messages = warning"));
  }
  ~PostgresConnection() override { PQfinish(conn_); }
  PostgresConnection(const PostgresConnection&) = delete;
  PostgresConnection& operator=(const PostgresConnection&) = delete;

  // A fixed text of our own without parameters (BEGIN, COMMIT, ROLLBACK).
  void Run(Sql sql) {
    PgResult result(PQexec(conn_, sql.text()));
    Check(result);
  }

  // After a lost connection the prepared statements are gone with it.
  void ResetIfBroken() {
    // Called before BEGIN, because a reset within a transaction would drop the work done so far.
    if (PQstatus(conn_) == CONNECTION_OK) return;
    PQreset(conn_);
    prepared_.clear();
  }

  SqlRows Query(Sql sql, const SqlParams& params) override {
    PgResult result(Exec(sql, params));
    Check(result);
    SqlRows rows;
    const int count = PQntuples(result.get());
    const int width = PQnfields(result.get());
    rows.reserve(count);
    for (int r = 0; r < count; ++r) {
      std::vector<std::optional<std::string>> columns;
      for (int c = 0; c < width; ++c) {
        if (PQgetisnull(result.get(), r, c))
          columns.emplace_back();
        else
          columns.emplace_back(std::string(PQgetvalue(result.get(), r, c), PQgetlength(result.get(), r, c)));
      }
      rows.emplace_back(std::move(columns));
    }
    return rows;
  }

  std::int64_t Execute(Sql sql, const SqlParams& params) override {
    PgResult result(Exec(sql, params));
    Check(result);
    const char* changed = PQcmdTuples(result.get());
    // libpq gives an empty string for a command without a row count, which stoll would reject;
    // "UPDATE 3" gives 3.
    return changed[0] ? std::stoll(changed) : 0;
  }

 private:
  static std::string Trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text;
  }

  PGresult* Exec(Sql sql, const SqlParams& params) {
    // Lookup is by address, which works because a Sql holds a compile-time constant. A new name
    // comes from the map's size, s0 and then s1, and stays unique because entries are dropped only
    // all together.
    auto named = prepared_.find(sql.text());
    if (named == prepared_.end()) {
      std::string name = std::to_string(prepared_.size());
      name.insert(name.begin(), 's');  // not "s" + ...: GCC 12 warns falsely on that at -O3
      PgResult prepared(PQprepare(conn_, name.c_str(), sql.text(), 0, nullptr));
      Check(prepared);
      named = prepared_.emplace(sql.text(), name).first;
    }
    // Keeps the digits of numbers alive until the call below. It has its full size at once, so the
    // pointers in values stay valid. A null parameter keeps its nullptr, which libpq sends as
    // NULL.
    std::vector<std::string> texts(params.size());
    std::vector<const char*> values(params.size(), nullptr);
    for (std::size_t i = 0; i < params.size(); ++i) {
      if (const auto* number = std::get_if<std::int64_t>(&params[i])) {
        texts[i] = std::to_string(*number);
        values[i] = texts[i].c_str();
      } else if (const auto* text = std::get_if<std::string>(&params[i])) {
        values[i] = text->c_str();
      }
    }
    return PQexecPrepared(conn_, named->second.c_str(), static_cast<int>(values.size()), values.data(),
                          nullptr, nullptr, 0);
  }

  void Check(const PgResult& result) {
    // A null result counts as a fatal error in libpq and has no fields, so the text then comes
    // from the connection.
    const ExecStatusType status = PQresultStatus(result.get());
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return;
    // The primary message only: the detail lines can quote the values of a row.
    const char* state = PQresultErrorField(result.get(), PG_DIAG_SQLSTATE);
    const char* primary = PQresultErrorField(result.get(), PG_DIAG_MESSAGE_PRIMARY);
    throw DatabaseError("PostgreSQL " + std::string(state ? state : "") + ": " +
                        (primary ? std::string(primary) : Trimmed(PQerrorMessage(conn_))));
  }

  PGconn* conn_;
  std::map<const char*, std::string> prepared_;  // fixed text's address -> statement name
};

class PostgresDatabase final : public Database {
 public:
  // A count of zero or less still opens one connection, as Borrow would otherwise wait forever.
  explicit PostgresDatabase(const PostgresOptions& options) {
    for (int i = 0; i < std::max(1, options.connections); ++i) {
      connections_.push_back(std::make_unique<PostgresConnection>(options.conninfo));
      idle_.push_back(connections_.back().get());
    }
  }

  Dialect dialect() const override { return Dialect::kPostgres; }

  void Write(const std::function<void(SqlSession&)>& work) override { Transaction(work, "BEGIN"); }
  void Read(const std::function<void(SqlSession&)>& work) override {
    // REPEATABLE READ gives the queries of one work the same snapshot.
    Transaction(work, "BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY");
  }
  SqlRows QueryOnce(Sql sql, const SqlParams& params) override {
    PostgresConnection* connection = Borrow();
    try {
      connection->ResetIfBroken();
      SqlRows rows = connection->Query(sql, params);
      Return(connection);
      return rows;
    } catch (...) {
      Return(connection);
      throw;
    }
  }

 private:
  // The inner try undoes the work; the outer one returns the connection, also when the reset or
  // BEGIN fails. A failed ROLLBACK is swallowed so that the caller gets the first error.
  void Transaction(const std::function<void(SqlSession&)>& work, Sql begin) {
    PostgresConnection* connection = Borrow();
    try {
      connection->ResetIfBroken();
      connection->Run(begin);
      try {
        work(*connection);
        connection->Run("COMMIT");
      } catch (...) {
        try {
          connection->Run("ROLLBACK");
        } catch (const DatabaseError&) {
          // The connection is gone; the server has dropped the transaction with it.
        }
        throw;
      }
    } catch (...) {
      Return(connection);
      throw;
    }
    Return(connection);
  }

  // Work that calls back into the database needs a second connection while holding its own, and
  // waits forever if the pool has just one.
  PostgresConnection* Borrow() {
    std::unique_lock lock(mutex_);
    ready_.wait(lock, [this] { return !idle_.empty(); });
    PostgresConnection* connection = idle_.back();
    idle_.pop_back();
    return connection;
  }
  void Return(PostgresConnection* connection) {
    {
      std::lock_guard lock(mutex_);
      idle_.push_back(connection);
    }
    ready_.notify_one();
  }

  std::mutex mutex_;
  std::condition_variable ready_;
  std::vector<std::unique_ptr<PostgresConnection>> connections_;
  // Points into connections_, which owns them; guarded by mutex_.
  std::vector<PostgresConnection*> idle_;
};

}  // namespace

std::unique_ptr<Database> OpenPostgres(const PostgresOptions& options) {
  return std::make_unique<PostgresDatabase>(options);
}

}  // namespace server
