#pragma once
// Ranking boards kept as finished JSON text. A board is read far more often than it changes, and
// building one (a sorted query of up to 100 rows, then as many JSON objects) costs several times
// the rest of a call. A text is served until this server writes anything, and never once it is
// older than the given age: another server on the same database may have written in between.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>

#include "server/service/Reply.h"

namespace server {

class BoardCache {
 public:
  // max_age_ms 0: every call builds its board.
  BoardCache(std::int64_t max_age_ms, Clock clock);

  // The board under `key`, built again when the store has written since (`store_writes` is the
  // store's write count now) or the copy is too old.
  std::string Get(const std::string& key, std::uint64_t store_writes,
                  const std::function<std::string()>& build);

 private:
  struct Board {
    std::string text;
    std::uint64_t store_writes = 0;
    std::int64_t built_ms = 0;
  };
  // Keys come from callers (a song id, an offset), so the copies are bounded: past this many, the
  // oldest ones are of no use anyway and all are dropped.
  static constexpr std::size_t kMaxBoards = 4096;

  const std::int64_t max_age_ms_;
  const Clock clock_;
  std::mutex mutex_;
  std::unordered_map<std::string, Board> boards_;
};

}  // namespace server
