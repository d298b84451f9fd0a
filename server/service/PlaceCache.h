#pragma once
// The caller's place on the global board ("index_me"), counted in memory. Counting it in the
// database on every call cost more than the rest of the call together. A copy of one 1000-point
// bucket (the players in the buckets above it, and the totals of its own players, read in one
// statement) answers every total in that bucket with one binary search. A copy follows the
// boards' rule (BoardCache): it is not used once this server has written to any account, nor once
// it is as old as the given age, so another server's writes on the same database count within
// that time. After a write the place is counted in the database until a call finds no write
// since the call before it: then the bucket is read again.
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <unordered_map>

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
  struct Copy {
    RankingBucket bucket;
    std::uint64_t account_writes = 0;  // the store's count when the bucket was read
    std::uint64_t writes_seen = 0;     // the count the last call on this bucket found
    std::int64_t read_ms = 0;
  };
  // Totals come from callers, so the copies are bounded: past this many buckets, or totals kept in
  // them (8 MiB), all are dropped. A bucket larger than that by itself is counted in the database.
  static constexpr std::size_t kMaxBuckets = 4096;
  static constexpr std::size_t kMaxTotals = std::size_t{1} << 20;

  Store& store_;
  const std::int64_t max_age_ms_;
  const Clock clock_;
  std::mutex mutex_;
  std::unordered_map<std::int64_t, Copy> copies_;  // by bucket
  std::size_t totals_kept_ = 0;
};

}  // namespace server
