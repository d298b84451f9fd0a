#include "server/service/PlaceCache.h"

#include <utility>

namespace server {

PlaceCache::PlaceCache(Store& store, std::int64_t max_age_ms, Clock clock)
    : store_(store), max_age_ms_(max_age_ms), clock_(std::move(clock)) {}

std::int64_t PlaceCache::PlaceOf(std::int64_t total_ranking) {
  if (max_age_ms_ <= 0) return store_.GlobalPlaceOf(total_ranking);
  const std::int64_t bucket = Store::RankingBucketOf(total_ranking);
  // Taken before the read: a write that ends during it makes the copy out of date at once.
  const std::uint64_t writes = store_.account_writes();
  const std::int64_t now = clock_();
  bool count_in_database = false;
  {
    std::lock_guard lock(mutex_);
    const auto found = copies_.find(bucket);
    if (found != copies_.end() && now >= found->second.read_ms && now - found->second.read_ms < max_age_ms_) {
      Copy& copy = found->second;
      if (copy.account_writes == writes) return copy.bucket.PlaceOf(total_ranking);
      // While this server goes on writing accounts, a bucket read now would be out of date by the
      // next call and cost more than counting: the place is counted in the database, and the
      // bucket read again once a call finds no write since the call before it.
      if (copy.writes_seen != writes) {
        copy.writes_seen = writes;
        count_in_database = true;
      }
    }
  }
  if (count_in_database) return store_.GlobalPlaceOf(total_ranking);
  // Read outside the lock, as the boards are: calls that miss together each read, none waits.
  RankingBucket read = store_.RankingBucketAt(bucket);
  const std::int64_t place = read.PlaceOf(total_ranking);
  const std::size_t totals = read.totals.size();
  if (totals > kMaxTotals) return place;
  std::lock_guard lock(mutex_);
  auto found = copies_.find(bucket);
  if (found != copies_.end()) {
    totals_kept_ -= found->second.bucket.totals.size();
    copies_.erase(found);
  }
  if (copies_.size() >= kMaxBuckets || totals_kept_ + totals > kMaxTotals) {
    copies_.clear();
    totals_kept_ = 0;
  }
  copies_.emplace(bucket, Copy{std::move(read), writes, writes, now});
  totals_kept_ += totals;
  return place;
}

}  // namespace server
