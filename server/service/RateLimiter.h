#pragma once
// At most N requests per S seconds for each key (an account, else an address), in fixed windows.
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

#include "server/service/Reply.h"

namespace server {

struct RateLimit {
  std::int64_t requests = 0;  // 0: no limit
  std::int64_t seconds = 1;
};

// "N/S" (as --rate takes it), "0" for none; none when the text is not of that form.
std::optional<RateLimit> ParseRateLimit(const std::string& text);

class RateLimiter {
 public:
  RateLimiter(RateLimit limit, Clock clock);
  // None when the request may go ahead, else the seconds until the key's window ends.
  std::optional<std::int64_t> Admit(const std::string& key);

 private:
  struct Window {
    std::int64_t start_ms = 0;
    std::int64_t count = 0;
  };
  static constexpr std::size_t kPruneAt = 100000;  // keys kept before ended windows are dropped

  RateLimit limit_;
  Clock clock_;
  std::mutex mutex_;
  std::unordered_map<std::string, Window> windows_;
};

}  // namespace server
