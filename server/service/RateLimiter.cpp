/*
 * Reads the "N/S" limit and counts requests per key against it. Admit opens a window when a key's
 * last one has ended, so windows of different keys need not line up, and a refused request is not
 * counted. One mutex guards the map and its counts.
 */
#include "server/service/RateLimiter.h"

#include <charconv>

namespace server {
namespace {

// The whole text must be digits: "5x", " 5" and "+5" all give none.
std::optional<std::int64_t> Number(std::string_view text, std::int64_t max) {
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < 0 || value > max)
    return std::nullopt;
  return value;
}

}  // namespace

std::optional<RateLimit> ParseRateLimit(const std::string& text) {
  if (text == "0") return RateLimit{};
  const std::size_t slash = text.find('/');
  if (slash == std::string::npos) return std::nullopt;
  const auto requests = Number(std::string_view(text).substr(0, slash), 1'000'000'000);
  const auto seconds = Number(std::string_view(text).substr(slash + 1), 86400);
  // "0/60" passes and means no limit, since Admit lets everything through at 0 requests.
  if (!requests || !seconds || *seconds == 0) return std::nullopt;
  return RateLimit{*requests, *seconds};
}

RateLimiter::RateLimiter(RateLimit limit, Clock clock) : limit_(limit), clock_(std::move(clock)) {}

std::optional<std::int64_t> RateLimiter::Admit(const std::string& key) {
  if (limit_.requests == 0) return std::nullopt;
  const std::int64_t now = clock_();
  const std::int64_t length = limit_.seconds * 1000;
  std::lock_guard lock(mutex_);
  if (windows_.size() >= kPruneAt)
    std::erase_if(windows_, [&](const auto& entry) { return now - entry.second.start_ms >= length; });
  // A new key's window starts at 0, long past on a clock counting from 1970, so the next line
  // restarts it at `now`.
  Window& window = windows_[key];
  if (now - window.start_ms >= length) window = {now, 0};
  if (window.count < limit_.requests) {
    ++window.count;
    return std::nullopt;
  }
  const std::int64_t left_ms = window.start_ms + length - now;
  // Rounds up: 1500 ms left gives 2 seconds, and 1 ms gives 1, not 0.
  return (left_ms + 999) / 1000;
}

}  // namespace server
