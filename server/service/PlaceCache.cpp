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
  {
    std::lock_guard lock(mutex_);
    const auto found = copies_.find(bucket);
    if (found != copies_.end() && found->second.account_writes == writes && now >= found->second.read_ms &&
        now - found->second.read_ms < max_age_ms_)
      return found->second.bucket.PlaceOf(total_ranking);
  }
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
  copies_.emplace(bucket, Copy{std::move(read), writes, now});
  totals_kept_ += totals;
  return place;
}

}  // namespace server
