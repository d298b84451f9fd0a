#pragma once
// Dates the game writes and reads back itself, as local time in one fixed form:
// "2026-12-24 20:15:00". Anything else, an impossible day ("2026-02-30"), or a year outside
// 1970..9999 reads as absent, so later arithmetic never meets a date it cannot hold.
//
// The result counts seconds; keep arithmetic in seconds (floor<seconds>(system_clock::now()) - date):
// system_clock's nanoseconds reach only the year 2262.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

std::optional<std::chrono::sys_seconds> ParseLocalDateTime(std::string_view text);
std::string FormatLocalDateTime(std::chrono::sys_seconds time);

}  // namespace engine
