#pragma once
// Everything the server keeps, as operations of the game's services. Each write is one transaction;
// the update rule is one conditional statement, so several server processes on one database need no
// lock of their own.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "server/store/Database.h"

namespace server {

struct SongScore {
  int song = 0;
  std::int64_t score = 0;
};

// An account's copy of the player record, with the values the boards and the update rule need.
struct PlayerCopy {
  std::string account;  // the record's facebook_id
  std::string record;   // the normalised record as JSON text
  std::int64_t index_update = 0;
  std::string writer;  // device_sync_name
  std::string name;
  std::int64_t exp = 0;
  std::int64_t total_ranking = 0;
  std::int64_t total_star = 0;
  std::int64_t total_crown = 0;
  std::vector<SongScore> songs;  // the record's song_data, for the per-song boards
};

struct LoginOutcome {
  bool created = false;  // no copy existed: the sent record is now the copy
  std::string record;    // the copy as stored
};

enum class UpdateOutcome { kStored, kConflict, kNoCopy };

struct RankedPlayer {
  std::string account, name;
  std::int64_t exp = 0, total_ranking = 0, total_star = 0, total_crown = 0;
};

// One bucket of the global board (Store::kRankingBucketPoints points wide) as read at one moment.
struct RankingBucket {
  std::int64_t players_above = 0;    // in the buckets above it
  std::vector<std::int64_t> totals;  // of its own players, ascending
  // 1 + the players with more than `total_ranking` points, for a total in this bucket.
  std::int64_t PlaceOf(std::int64_t total_ranking) const;
};

struct SongBest {
  std::string account, name;
  std::int64_t exp = 0, score = 0;
};

struct ChallengeEntry {
  std::string player;  // hex SHA-256 of the device id
  std::string name, sub;
  std::int64_t score = 0;
};

struct IdpAccount {
  std::string id, name;
};

class Store {
 public:
  // Migrates the database first (see Migrations.h).
  explicit Store(std::unique_ptr<Database> database);

  LoginOutcome Login(const PlayerCopy& sent, std::int64_t now_ms);
  UpdateOutcome Update(const PlayerCopy& sent, std::int64_t now_ms);
  void DeleteAccount(const std::string& account);

  std::vector<RankedPlayer> GlobalRanking(std::int64_t skip, std::int64_t limit);
  // The 1-based place a player with this total would have on the global board.
  std::int64_t GlobalPlaceOf(std::int64_t total_ranking);
  // The bucket a total is counted in, and what places in it are counted from.
  static constexpr std::int64_t kRankingBucketPoints = 1000;  // as the triggers of migration 2 count
  static std::int64_t RankingBucketOf(std::int64_t total_ranking) {
    return total_ranking / kRankingBucketPoints;
  }
  RankingBucket RankingBucketAt(std::int64_t bucket);
  std::vector<SongBest> SongRanking(int song, std::int64_t limit);
  void RecordSongScore(int song, const SongBest& best, std::int64_t now_ms);

  void AddChallengeEntry(const std::string& day, const ChallengeEntry& entry, std::int64_t now_ms);
  std::vector<ChallengeEntry> ChallengeList(const std::string& day, std::int64_t limit);

  // The account's id, made from `new_id` at its first sign-in and the same ever after.
  std::string IdpSignIn(const std::string& name, const std::string& new_id);
  std::optional<IdpAccount> IdpFind(const std::string& id);
  std::vector<IdpAccount> IdpOthers(const std::string& id, std::int64_t limit);

  // Every row of every table in a fixed order, to compare a database before and after.
  std::string Dump();

  Dialect dialect() const { return database_->dialect(); }

  // Counts the transactions this store has written (tried, whether or not they changed a row), so
  // that a copy of something read can tell whether it may be out of date.
  std::uint64_t writes() const { return writes_.load(std::memory_order_acquire); }
  // The same for the transactions that may change accounts (what the global board and the
  // places on it are read from); scores and challenge entries do not count here.
  std::uint64_t account_writes() const { return account_writes_.load(std::memory_order_acquire); }

 private:
  enum class Touches { kOther, kAccounts };
  void Write(const std::function<void(SqlSession&)>& work, Touches touches = Touches::kOther);
  void WriteAccounts(const std::function<void(SqlSession&)>& work);

  std::unique_ptr<Database> database_;
  std::atomic<std::uint64_t> writes_{0};
  std::atomic<std::uint64_t> account_writes_{0};
};

// "sqlite:PATH" or a postgresql:// address; DatabaseError when it cannot be opened.
struct StoreSettings {
  std::string url;
  bool sqlite_full_sync = false;
  int pool_size = 8;
};
std::unique_ptr<Store> OpenStore(const StoreSettings& settings);

}  // namespace server
