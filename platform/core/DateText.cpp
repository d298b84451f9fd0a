/*
 * Converts between local date text and UTC seconds, using the C library's time zone rules in both
 * directions. Parsing checks the layout first, then digits and ranges, then the calendar day, so
 * that mktime, which would quietly turn February 30 into a day in March, meets no impossible day.
 */
#include "platform/core/DateText.h"

#include <ctime>

namespace engine {
namespace {

constexpr int kFirstYear = 1970;
constexpr int kLastYear = 9999;

// `count` digits at `at`, or -1.
int Digits(std::string_view text, std::size_t at, std::size_t count) {
  int value = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    const char c = text[i];
    if (c < '0' || c > '9') return -1;
    value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace

std::optional<std::chrono::sys_seconds> ParseLocalDateTime(std::string_view text) {
  // YYYY-MM-DD HH:MM:SS
  if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':' ||
      text[16] != ':')
    return std::nullopt;
  const int year = Digits(text, 0, 4);
  const int month = Digits(text, 5, 2);
  const int day = Digits(text, 8, 2);
  const int hour = Digits(text, 11, 2);
  const int minute = Digits(text, 14, 2);
  const int second = Digits(text, 17, 2);
  // A field with a non-digit came back as -1 and fails these lower bounds; month and day are
  // tested below.
  if (year < kFirstYear || year > kLastYear || hour < 0 || hour > 23 || minute < 0 || minute > 59 ||
      second < 0 || second > 59)
    return std::nullopt;
  const std::chrono::year_month_day date{std::chrono::year(year),
                                         std::chrono::month(static_cast<unsigned>(month)),
                                         std::chrono::day(static_cast<unsigned>(day))};
  if (month < 1 || day < 1 || !date.ok()) return std::nullopt;

  std::tm local{};
  // tm counts years from 1900 and months from 0, so 2026-12 becomes 126 and 11.
  local.tm_year = year - 1900;
  local.tm_mon = month - 1;
  local.tm_mday = day;
  local.tm_hour = hour;
  local.tm_min = minute;
  local.tm_sec = second;
  // Minus one lets mktime work out whether daylight saving applies on that date.
  local.tm_isdst = -1;
  return std::chrono::sys_seconds(std::chrono::seconds(std::mktime(&local)));
}

std::string FormatLocalDateTime(std::chrono::sys_seconds time) {
  const std::time_t t = static_cast<std::time_t>(time.time_since_epoch().count());
  std::tm local{};
  if (!localtime_r(&t, &local)) return {};
  char text[32];
  const std::size_t size = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return std::string(text, size);
}

}  // namespace engine
