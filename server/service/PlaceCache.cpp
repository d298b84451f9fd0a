#include "server/service/PlaceCache.h"

#include <algorithm>
#include <utility>

namespace server {

PlaceCache::PlaceCache(Store& store, std::int64_t max_age_ms, Clock clock)
    : store_(store), max_age_ms_(max_age_ms), clock_(std::move(clock)) {}

std::int64_t PlaceCache::PlaceOf(std::int64_t total_ranking) {
  if (max_age_ms_ <= 0) return store_.GlobalPlaceOf(total_ranking);
  const std::shared_ptr<Copy> copy = FreshCopy();
  const std::int64_t bucket = Store::RankingBucketOf(total_ranking);
  const std::int64_t above = copy->PlayersAboveBucket(bucket);
  if (!copy->HasPlayersIn(bucket)) return 1 + above;
  if (const auto within = copy->AboveWithinBucket(total_ranking)) return 1 + above + *within;
  std::vector<std::int64_t> totals = store_.RankingsInBucket(bucket);
  // A write in between would leave the bucket's totals newer than the counts of the others: this
  // once the place is counted in one statement, and the next call reads a new copy.
  if (store_.account_writes() != copy->account_writes()) return store_.GlobalPlaceOf(total_ranking);
  return 1 + above + copy->KeepBucket(bucket, std::move(totals), total_ranking);
}

std::shared_ptr<PlaceCache::Copy> PlaceCache::FreshCopy() {
  const std::uint64_t writes = store_.account_writes();
  const std::int64_t now = clock_();
  {
    std::lock_guard lock(mutex_);
    if (copy_ && copy_->FreshAt(writes, now, max_age_ms_)) return copy_;
  }
  // Read outside the lock, as the boards are: calls that miss together each read (a few hundred
  // rows at most, one per bucket), and none waits for another.
  auto copy = std::make_shared<Copy>(store_.RankingBuckets(), writes, now);
  std::lock_guard lock(mutex_);
  copy_ = copy;
  return copy;
}

PlaceCache::Copy::Copy(const std::vector<RankingBucket>& buckets, std::uint64_t account_writes,
                       std::int64_t read_ms)
    : account_writes_(account_writes), read_ms_(read_ms), from_(buckets.size() + 1, 0) {
  buckets_.reserve(buckets.size());
  for (const RankingBucket& bucket : buckets) buckets_.push_back(bucket.bucket);
  for (std::size_t i = buckets.size(); i-- > 0;) from_[i] = from_[i + 1] + buckets[i].players;
}

bool PlaceCache::Copy::FreshAt(std::uint64_t account_writes, std::int64_t now_ms,
                               std::int64_t max_age_ms) const {
  return account_writes == account_writes_ && now_ms >= read_ms_ && now_ms - read_ms_ < max_age_ms;
}

std::int64_t PlaceCache::Copy::PlayersAboveBucket(std::int64_t bucket) const {
  return from_[static_cast<std::size_t>(std::upper_bound(buckets_.begin(), buckets_.end(), bucket) -
                                        buckets_.begin())];
}

bool PlaceCache::Copy::HasPlayersIn(std::int64_t bucket) const {
  return std::binary_search(buckets_.begin(), buckets_.end(), bucket);
}

std::optional<std::int64_t> PlaceCache::Copy::AboveWithinBucket(std::int64_t total_ranking) {
  std::lock_guard lock(mutex_);
  const auto found = totals_.find(Store::RankingBucketOf(total_ranking));
  if (found == totals_.end()) return std::nullopt;
  const std::vector<std::int64_t>& totals = found->second;
  return totals.end() - std::upper_bound(totals.begin(), totals.end(), total_ranking);
}

std::int64_t PlaceCache::Copy::KeepBucket(std::int64_t bucket, std::vector<std::int64_t> totals,
                                          std::int64_t total_ranking) {
  std::lock_guard lock(mutex_);
  const std::vector<std::int64_t>& kept = totals_.insert_or_assign(bucket, std::move(totals)).first->second;
  return kept.end() - std::upper_bound(kept.begin(), kept.end(), total_ranking);
}

}  // namespace server
