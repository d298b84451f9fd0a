#include "server/service/BoardCache.h"

#include <utility>

namespace server {

BoardCache::BoardCache(std::int64_t max_age_ms, Clock clock)
    : max_age_ms_(max_age_ms), clock_(std::move(clock)) {}

std::string BoardCache::Get(const std::string& key, std::uint64_t store_writes,
                            const std::function<std::string()>& build) {
  if (max_age_ms_ <= 0) return build();
  const std::int64_t now = clock_();
  {
    std::lock_guard lock(mutex_);
    const auto found = boards_.find(key);
    if (found != boards_.end() && found->second.store_writes == store_writes &&
        now - found->second.built_ms < max_age_ms_ && now >= found->second.built_ms)
      return found->second.text;
  }
  // Built outside the lock: two calls that miss together both build, and neither waits for the other.
  std::string text = build();
  std::lock_guard lock(mutex_);
  if (boards_.size() >= kMaxBoards && boards_.find(key) == boards_.end()) boards_.clear();
  boards_[key] = Board{text, store_writes, now};
  return text;
}

}  // namespace server
