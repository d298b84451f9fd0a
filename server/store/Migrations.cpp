/*
 * Brings a database's schema up to the version this server knows. Migrate runs each migration in
 * its own transaction, which takes the lock, reads the recorded version, applies the statements if
 * they are still due and records the new version. A failure therefore undoes just the migration at
 * hand, and the next start goes on from there. On PostgreSQL the lock lets several servers start
 * against one database at the same time.
 */
#include "server/store/Migrations.h"

#include <array>
#include <chrono>
#include <vector>

namespace server {
namespace {

// `statements` run on either database, then one of the other two lists by dialect. Tables the
// triggers refer to therefore belong in `statements`.
struct Migration {
  int version;
  std::vector<Sql> statements;  // both databases, first
  std::vector<Sql> sqlite = {};
  std::vector<Sql> postgres = {};
};

// Append only: a released migration never changes, a change is a new number.
const std::vector<Migration>& All() {
  // Versions must ascend: LatestSchemaVersion takes the last entry, and a number below one already
  // applied would be skipped. In version 2 the INSERT ... SELECT counts the accounts already there
  // and the triggers keep the sums from then on. Integer division picks the bucket: 20500 points
  // fall in bucket 20, so a move to 20900 changes nothing, while a move to 21500 takes one player
  // from bucket 20 and adds one to 21. A bucket that drops to 0 players keeps its row.
  static const std::vector<Migration> migrations = {
      {1,
       {
           // One copy of the player record per account, with the columns the rankings and the update
           // rule read, so neither parses records.
           // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): one statement over several lines
           "CREATE TABLE accounts (account TEXT PRIMARY KEY, record TEXT NOT NULL,"
           " index_update BIGINT NOT NULL, writer TEXT NOT NULL, revision BIGINT NOT NULL,"
           " name TEXT NOT NULL, exp BIGINT NOT NULL, total_ranking BIGINT NOT NULL,"
           " total_star BIGINT NOT NULL, total_crown BIGINT NOT NULL)",
           "CREATE INDEX accounts_by_ranking ON accounts (total_ranking DESC, account)",
           // The revision of a copy that "Login" handed to a device.
           "CREATE TABLE handouts (account TEXT NOT NULL, device TEXT NOT NULL, revision BIGINT NOT NULL,"
           " PRIMARY KEY (account, device))",
           "CREATE TABLE song_bests (song BIGINT NOT NULL, account TEXT NOT NULL, score BIGINT NOT NULL,"
           " achieved BIGINT NOT NULL, name TEXT NOT NULL, exp BIGINT NOT NULL, PRIMARY KEY (song, account))",
           "CREATE INDEX song_bests_by_score ON song_bests (song, score DESC, achieved, account)",
           "CREATE INDEX song_bests_by_account ON song_bests (account)",
           "CREATE TABLE challenge_entries (day TEXT NOT NULL, player TEXT NOT NULL, name TEXT NOT NULL,"
           " sub TEXT NOT NULL, score BIGINT NOT NULL, achieved BIGINT NOT NULL, PRIMARY KEY (day, player))",
           "CREATE INDEX challenge_by_score ON challenge_entries (day, score DESC, achieved, player)",
           "CREATE TABLE idp_accounts (name TEXT PRIMARY KEY, id TEXT NOT NULL UNIQUE)",
       }},
      {2,
       // Players per 1000 ranking points, kept by triggers: "GetGlobalRanking" counts those above a
       // player from these sums and one bucket's rows, not from every account above.
       {
           "CREATE TABLE ranking_buckets (bucket BIGINT PRIMARY KEY, players BIGINT NOT NULL)",
           "INSERT INTO ranking_buckets (bucket, players)"
           " SELECT total_ranking / 1000, COUNT(*) FROM accounts GROUP BY total_ranking / 1000",
       },
       {
           "CREATE TRIGGER accounts_bucket_insert AFTER INSERT ON accounts BEGIN"
           " INSERT INTO ranking_buckets (bucket, players) VALUES (NEW.total_ranking / 1000, 1)"
           " ON CONFLICT (bucket) DO UPDATE SET players = players + 1; END",
           "CREATE TRIGGER accounts_bucket_update AFTER UPDATE OF total_ranking ON accounts"
           " WHEN OLD.total_ranking / 1000 <> NEW.total_ranking / 1000 BEGIN"
           " UPDATE ranking_buckets SET players = players - 1 WHERE bucket = OLD.total_ranking / 1000;"
           " INSERT INTO ranking_buckets (bucket, players) VALUES (NEW.total_ranking / 1000, 1)"
           " ON CONFLICT (bucket) DO UPDATE SET players = players + 1; END",
           "CREATE TRIGGER accounts_bucket_delete AFTER DELETE ON accounts BEGIN"
           " UPDATE ranking_buckets SET players = players - 1 WHERE bucket = OLD.total_ranking / 1000; END",
       },
       {
           // Two buckets are always locked in ascending order, so two moving players never deadlock.
           "CREATE FUNCTION lanesong_count_bucket(target BIGINT, delta BIGINT) RETURNS void LANGUAGE sql AS"
           " 'INSERT INTO ranking_buckets (bucket, players) VALUES (target, delta)"
           " ON CONFLICT (bucket) DO UPDATE SET players = ranking_buckets.players + delta'",
           "CREATE FUNCTION lanesong_keep_buckets() RETURNS trigger LANGUAGE plpgsql AS $$"
           " DECLARE old_bucket BIGINT; new_bucket BIGINT; BEGIN"
           " IF TG_OP = 'INSERT' THEN PERFORM lanesong_count_bucket(NEW.total_ranking / 1000, 1); RETURN "
           "NULL; END IF;"
           " IF TG_OP = 'DELETE' THEN PERFORM lanesong_count_bucket(OLD.total_ranking / 1000, -1); RETURN "
           "NULL; END IF;"
           " old_bucket := OLD.total_ranking / 1000; new_bucket := NEW.total_ranking / 1000;"
           " IF old_bucket < new_bucket THEN"
           " PERFORM lanesong_count_bucket(old_bucket, -1); PERFORM lanesong_count_bucket(new_bucket, 1);"
           " ELSIF old_bucket > new_bucket THEN"
           " PERFORM lanesong_count_bucket(new_bucket, 1); PERFORM lanesong_count_bucket(old_bucket, -1);"
           " END IF; RETURN NULL; END $$",
           "CREATE TRIGGER accounts_buckets AFTER INSERT OR DELETE OR UPDATE OF total_ranking ON accounts"
           " FOR EACH ROW EXECUTE FUNCTION lanesong_keep_buckets()",
       }},
  };
  return migrations;
}

// Fills applied_at and nothing else; which migrations are due depends on the version numbers
// alone.
std::int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// Must be the first step of a Write transaction. The PostgreSQL lock is held until that
// transaction ends, by commit or rollback, so there is no unlock call. It comes before the CREATE
// TABLE because two sessions running IF NOT EXISTS at once can still collide.
void LockAndPrepare(Database& database, SqlSession& session) {
  if (database.dialect() == Dialect::kPostgres)
    session.Query("SELECT pg_advisory_xact_lock(7305811100)", {});  // our own lock number
  session.Execute(
      "CREATE TABLE IF NOT EXISTS schema_migrations (version BIGINT PRIMARY KEY, applied_at BIGINT NOT NULL)",
      {});
}

// Needs the table LockAndPrepare creates. An empty table gives 0, which is below the first
// version, so a new database gets every migration.
int CurrentVersion(SqlSession& session) {
  const SqlRows rows = session.Query("SELECT COALESCE(MAX(version), 0) FROM schema_migrations", {});
  const int current = static_cast<int>(rows.at(0).Int(0));
  // Refuses a database that a newer server has already changed, since this one doesn't know its
  // schema. The exception leaves through Write, which rolls the transaction back.
  if (current > LatestSchemaVersion())
    throw DatabaseError("the database has schema version " + std::to_string(current) +
                        ", newer than this server's " + std::to_string(LatestSchemaVersion()));
  return current;
}

}  // namespace

int LatestSchemaVersion() {
  return All().back().version;
}

void Migrate(Database& database) {
  // A transaction of its own that creates the version table and refuses a too new database before
  // any migration is tried.
  database.Write([&](SqlSession& session) {
    LockAndPrepare(database, session);
    CurrentVersion(session);
  });
  for (const Migration& migration : All()) {
    // One transaction per migration, so those already committed stay when a later one fails.
    database.Write([&](SqlSession& session) {
      LockAndPrepare(database, session);
      // The version is read again under the lock each time, not carried over from the check above.
      // At version 1, migration 1 is skipped (1 >= 1) and migration 2 runs.
      if (CurrentVersion(session) >= migration.version) return;  // applied already (maybe by a peer)
      for (Sql statement : migration.statements) session.Execute(statement, {});
      const bool sqlite = database.dialect() == Dialect::kSqlite;
      // Runs after the shared statements, because the triggers write to the ranking_buckets table
      // those create.
      for (Sql statement : sqlite ? migration.sqlite : migration.postgres) session.Execute(statement, {});
      // Recorded in the same transaction as the changes, so the version and the schema can't
      // disagree: either both are committed or neither is.
      session.Execute("INSERT INTO schema_migrations (version, applied_at) VALUES ($1, $2)",
                      {std::int64_t{migration.version}, NowMs()});
    });
  }
}

}  // namespace server
