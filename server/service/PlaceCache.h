#pragma once
// The caller's place on the global board ("index_me"), counted in memory. Counting it in the
// database on every call cost more than the rest of the call together; a copy of the players per
// 1000-point bucket, and of the totals in each bucket a caller has asked about, answers it with two
// binary searches. The copy follows the board's rule (BoardCache): it is read again once this
// server has written to any account, and once it is as old as the given age, so another server's
// writes on the same database count within that time.
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <vector>

#include "server/service/Reply.h"
#include "server/store/Store.h"

namespace server {

class PlaceCache {
 public:
  // max_age_ms 0: every place is counted in the database.
  PlaceCache(Store& store, std::int64_t max_age_ms, Clock clock);

  // 1 + the players with more than `total_ranking` points.
  std::int64_t PlaceOf(std::int64_t total_ranking);

 private:
  // Players per bucket as read at one moment, and the totals of the buckets asked about since.
  class Copy {
   public:
    Copy(const std::vector<RankingBucket>& buckets, std::uint64_t account_writes, std::int64_t read_ms);
    bool FreshAt(std::uint64_t account_writes, std::int64_t now_ms, std::int64_t max_age_ms) const;
    std::uint64_t account_writes() const { return account_writes_; }
    std::int64_t PlayersAboveBucket(std::int64_t bucket) const;
    bool HasPlayersIn(std::int64_t bucket) const;
    // Those above `total_ranking` within its bucket, when that bucket's totals are kept.
    std::optional<std::int64_t> AboveWithinBucket(std::int64_t total_ranking);
    std::int64_t KeepBucket(std::int64_t bucket, std::vector<std::int64_t> totals,
                            std::int64_t total_ranking);

   private:
    const std::uint64_t account_writes_;
    const std::int64_t read_ms_;
    std::vector<std::int64_t> buckets_;  // ascending, each with players
    std::vector<std::int64_t> from_;     // from_[i]: players in buckets_[i] and the buckets after it
    std::mutex mutex_;
    std::unordered_map<std::int64_t, std::vector<std::int64_t>> totals_;  // by bucket, ascending
  };

  std::shared_ptr<Copy> FreshCopy();

  Store& store_;
  const std::int64_t max_age_ms_;
  const Clock clock_;
  std::mutex mutex_;
  std::shared_ptr<Copy> copy_;
};

}  // namespace server
