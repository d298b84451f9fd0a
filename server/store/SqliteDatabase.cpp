#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <condition_variable>
#include <exception>
#include <map>
#include <mutex>
#include <vector>

#include "server/store/Database.h"

namespace server {
namespace {

// A new database file is made readable by its owner only: it holds every player's record and
// device names. SQLite gives its -wal and -shm files the same mode. An existing file is left as
// its owner set it; a path that cannot be made is for SQLite's own message.
const std::string& CreatedPrivately(const std::string& path) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd >= 0) close(fd);
  return path;
}

class SqliteConnection final : public SqlSession {
 public:
  SqliteConnection(const std::string& path, int flags) {
    if (sqlite3_open_v2(path.c_str(), &db_, flags | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
      const std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
      sqlite3_close(db_);
      db_ = nullptr;
      throw DatabaseError("cannot open SQLite database " + path + ": " + message);
    }
    sqlite3_busy_timeout(db_, 5000);
    sqlite3_extended_result_codes(db_, 1);
    // Pages read through a shared mapping instead of a 2 MiB cache of copies per connection: with
    // a million bests the readers otherwise spend their time re-reading the same index pages.
    Run("PRAGMA mmap_size=1073741824");
  }
  ~SqliteConnection() override {
    for (auto& [text, statement] : statements_) sqlite3_finalize(statement);
    sqlite3_close(db_);
  }
  SqliteConnection(const SqliteConnection&) = delete;
  SqliteConnection& operator=(const SqliteConnection&) = delete;

  // Runs a fixed text of our own that takes no parameters (pragmas, BEGIN, COMMIT).
  void Run(Sql sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql.text(), nullptr, nullptr, &error) != SQLITE_OK) {
      const std::string message = error ? error : sqlite3_errmsg(db_);
      sqlite3_free(error);
      throw DatabaseError(std::string("SQLite: ") + message);
    }
  }

  // False once SQLite has rolled the open transaction back by itself (a full disk, an I/O error).
  bool InTransaction() const { return sqlite3_get_autocommit(db_) == 0; }

  SqlRows Query(Sql sql, const SqlParams& params) override {
    sqlite3_stmt* statement = Prepare(sql, params);
    SqlRows rows;
    for (;;) {
      const int step = sqlite3_step(statement);
      if (step == SQLITE_DONE) break;
      if (step != SQLITE_ROW) Fail(statement);
      std::vector<std::optional<std::string>> columns;
      const int count = sqlite3_column_count(statement);
      for (int i = 0; i < count; ++i) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, i));
        if (text == nullptr)
          columns.emplace_back();
        else
          columns.emplace_back(std::string(text, sqlite3_column_bytes(statement, i)));
      }
      rows.emplace_back(std::move(columns));
    }
    sqlite3_reset(statement);
    return rows;
  }

  std::int64_t Execute(Sql sql, const SqlParams& params) override {
    sqlite3_stmt* statement = Prepare(sql, params);
    int step;
    while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
    }
    if (step != SQLITE_DONE) Fail(statement);
    sqlite3_reset(statement);
    return sqlite3_changes64(db_);
  }

 private:
  sqlite3_stmt* Prepare(Sql sql, const SqlParams& params) {
    sqlite3_stmt*& statement = statements_[sql.text()];
    if (statement == nullptr && sqlite3_prepare_v3(db_, sql.text(), -1, SQLITE_PREPARE_PERSISTENT, &statement,
                                                   nullptr) != SQLITE_OK) {
      statements_.erase(sql.text());
      throw DatabaseError(std::string("SQLite cannot prepare a statement: ") + sqlite3_errmsg(db_));
    }
    sqlite3_clear_bindings(statement);
    for (std::size_t i = 0; i < params.size(); ++i) {
      std::string name = std::to_string(i + 1);
      name.insert(name.begin(), '$');  // not "$" + ...: GCC 12 warns falsely on that at -O3
      const int index = sqlite3_bind_parameter_index(statement, name.c_str());
      if (index == 0) continue;  // a statement may leave a parameter unused
      const SqlValue& value = params[i];
      int bound = SQLITE_OK;
      if (const auto* number = std::get_if<std::int64_t>(&value))
        bound = sqlite3_bind_int64(statement, index, *number);
      else if (const auto* text = std::get_if<std::string>(&value))
        bound =
            sqlite3_bind_text64(statement, index, text->data(), text->size(), SQLITE_TRANSIENT, SQLITE_UTF8);
      else
        bound = sqlite3_bind_null(statement, index);
      if (bound != SQLITE_OK) throw DatabaseError(std::string("SQLite cannot bind: ") + sqlite3_errmsg(db_));
    }
    return statement;
  }

  [[noreturn]] void Fail(sqlite3_stmt* statement) {
    const std::string message = sqlite3_errmsg(db_);
    sqlite3_reset(statement);
    throw DatabaseError("SQLite: " + message);
  }

  sqlite3* db_ = nullptr;
  std::map<const char*, sqlite3_stmt*> statements_;  // keyed by the fixed text's address
};

class SqliteDatabase final : public Database {
 public:
  explicit SqliteDatabase(const SqliteOptions& options)
      : writer_(CreatedPrivately(options.path), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) {
    writer_.Run("PRAGMA journal_mode=WAL");
    // NORMAL in WAL mode: a killed process loses no commit; only a power cut can lose the last ones.
    if (options.full_sync)
      writer_.Run("PRAGMA synchronous=FULL");
    else
      writer_.Run("PRAGMA synchronous=NORMAL");
    for (int i = 0; i < std::max(1, options.readers); ++i) {
      readers_.push_back(std::make_unique<SqliteConnection>(options.path, SQLITE_OPEN_READONLY));
      idle_.push_back(readers_.back().get());
    }
  }

  Dialect dialect() const override { return Dialect::kSqlite; }

  // One writer, so writes queue. The first caller to find nobody committing takes every queued write
  // into one transaction, each under a savepoint of its own, and commits them together: 32 callers
  // then share a commit instead of each waiting for 31 others in turn. A write is still all or
  // nothing and answered only once its commit is done.
  void Write(const std::function<void(SqlSession&)>& work) override {
    QueuedWrite mine{&work, nullptr, false};
    std::unique_lock lock(queue_mutex_);
    queue_.push_back(&mine);
    while (!mine.done) {
      if (committing_) {
        queue_done_.wait(lock);
        continue;
      }
      committing_ = true;
      std::vector<QueuedWrite*> batch;
      batch.swap(queue_);
      lock.unlock();
      CommitTogether(batch);
      lock.lock();
      committing_ = false;
      queue_done_.notify_all();
    }
    if (mine.error) std::rethrow_exception(mine.error);
  }

  void Read(const std::function<void(SqlSession&)>& work) override {
    SqliteConnection* reader = Borrow();
    try {
      Transaction(*reader, work, "BEGIN");
    } catch (...) {
      Return(reader);
      throw;
    }
    Return(reader);
  }

 private:
  static void Transaction(SqliteConnection& connection, const std::function<void(SqlSession&)>& work,
                          Sql begin) {
    connection.Run(begin);
    try {
      work(connection);
      connection.Run("COMMIT");
    } catch (...) {
      try {
        connection.Run("ROLLBACK");
      } catch (const DatabaseError&) {
        // SQLite has rolled back already when the failure was the commit itself.
      }
      throw;
    }
  }

  struct QueuedWrite {
    const std::function<void(SqlSession&)>* work;
    std::exception_ptr error;
    bool done = false;
  };

  // After a write failed inside the transaction: whether its own changes could be undone alone.
  bool UndoSavepoint() {
    if (!writer_.InTransaction()) return false;
    try {
      writer_.Run("ROLLBACK TO one_write");
      writer_.Run("RELEASE one_write");
      return true;
    } catch (const DatabaseError&) {
      try {
        writer_.Run("ROLLBACK");
      } catch (const DatabaseError&) {
        // Rolled back already.
      }
      return false;
    }
  }

  // Runs on one thread at a time (the caller that is committing). Marks every write done.
  void CommitTogether(const std::vector<QueuedWrite*>& batch) {
    std::size_t first = 0;  // the first write of the open transaction
    auto fail_open = [&](std::size_t end, const std::exception_ptr& error) {
      for (std::size_t i = first; i < end; ++i)
        if (!batch[i]->error) batch[i]->error = error;
    };
    try {
      writer_.Run("BEGIN IMMEDIATE");
    } catch (...) {
      fail_open(batch.size(), std::current_exception());
      for (QueuedWrite* write : batch) write->done = true;
      return;
    }
    for (std::size_t i = 0; i < batch.size(); ++i) {
      try {
        writer_.Run("SAVEPOINT one_write");
        (*batch[i]->work)(writer_);
        writer_.Run("RELEASE one_write");
      } catch (...) {
        batch[i]->error = std::current_exception();
        if (UndoSavepoint()) continue;
        // SQLite rolled the whole transaction back: the writes before this one are lost too.
        fail_open(i, batch[i]->error);
        first = i + 1;
        try {
          writer_.Run("BEGIN IMMEDIATE");
        } catch (...) {
          fail_open(batch.size(), std::current_exception());
          first = batch.size();
          break;
        }
      }
    }
    if (writer_.InTransaction()) {
      try {
        writer_.Run("COMMIT");
      } catch (...) {
        fail_open(batch.size(), std::current_exception());
        if (writer_.InTransaction()) {
          try {
            writer_.Run("ROLLBACK");
          } catch (const DatabaseError&) {
            // Nothing more to undo: the writes are reported failed either way.
          }
        }
      }
    }
    for (QueuedWrite* write : batch) write->done = true;
  }

  SqliteConnection* Borrow() {
    std::unique_lock lock(pool_mutex_);
    pool_ready_.wait(lock, [this] { return !idle_.empty(); });
    SqliteConnection* reader = idle_.back();
    idle_.pop_back();
    return reader;
  }
  void Return(SqliteConnection* reader) {
    {
      std::lock_guard lock(pool_mutex_);
      idle_.push_back(reader);
    }
    pool_ready_.notify_one();
  }

  SqliteConnection writer_;
  std::mutex queue_mutex_;
  std::condition_variable queue_done_;
  std::vector<QueuedWrite*> queue_;
  bool committing_ = false;
  std::mutex pool_mutex_;
  std::condition_variable pool_ready_;
  std::vector<std::unique_ptr<SqliteConnection>> readers_;
  std::vector<SqliteConnection*> idle_;
};

}  // namespace

std::unique_ptr<Database> OpenSqlite(const SqliteOptions& options) {
  return std::make_unique<SqliteDatabase>(options);
}

}  // namespace server
