/*
 * Runs a daily challenge from the clock alone: the number of days since 1970 in UTC gives both the
 * date text that entries are stored under and the song, so no schedule is kept. AddMe checks a
 * player's JSON and stores it under today's date, and List reads that date's entries back. Input
 * that breaks a rule is thrown as a RequestError, which AddMe turns into its reply.
 */
#include "server/service/ChallengeBoard.h"

#include <chrono>
#include <limits>

#include "platform/crypto/Sha256.h"
#include "server/service/JsonFields.h"

namespace server {
namespace {

constexpr std::int64_t kMsPerDay = 86'400'000;
constexpr std::int64_t kListLength = 100;

// Rounds down before 1970 too, where plain division would round towards zero: -1 ms gives day -1,
// not day 0.
std::int64_t DayNumber(std::int64_t ms) {
  return ms >= 0 ? ms / kMsPerDay : (ms - kMsPerDay + 1) / kMsPerDay;
}

}  // namespace

ChallengeBoard::ChallengeBoard(Store& store, std::vector<int> songs, Clock clock)
    : store_(store), songs_(std::move(songs)), clock_(std::move(clock)) {}

std::string ChallengeBoard::Today() const {
  const std::chrono::sys_days day{std::chrono::days{DayNumber(clock_())}};
  const std::chrono::year_month_day date{day};
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
  return text;
}

int ChallengeBoard::TodaysSong() const {
  const std::int64_t count = static_cast<std::int64_t>(songs_.size());
  // songs_ must not be empty, as count is the divisor. With 3 songs, day 4 picks index 1; day -1
  // leaves remainder -1, which adding count turns into 2.
  return songs_[static_cast<std::size_t>(((DayNumber(clock_()) % count) + count) % count)];
}

Reply ChallengeBoard::List() {
  Json data = Json::array();
  for (const ChallengeEntry& entry : store_.ChallengeList(Today(), kListLength))
    data.push_back(
        Json{{"id", entry.player}, {"name", entry.name}, {"sub", entry.sub}, {"score", entry.score}});
  return Reply::FromJson(200, Json{{"day", Today()}, {"song", TodaysSong()}, {"data", std::move(data)}});
}

Reply ChallengeBoard::AddMe(const std::string& data) {
  try {
    const Json info = ParseJson(data, "data");
    RequireObject(info, "data");
    const std::string id = ReadText(Require(info, "id", "data.id"), "data.id");
    if (id.empty()) throw RequestError(400, "data.id is empty");
    ChallengeEntry entry;
    const Json* name = Find(info, "name");
    const Json* sub = Find(info, "sub");
    // name and sub may be absent and are then stored empty; id and score are required.
    entry.name = name ? ReadText(*name, "data.name") : "";
    entry.sub = sub ? ReadText(*sub, "data.sub") : "";
    entry.score = ReadInt(Require(info, "score", "data.score"), "data.score", 0,
                          std::numeric_limits<std::int32_t>::max());
    // Shown only as a digest: a raw device id in the list would let any reader post as that device.
    entry.player = engine::Sha256::HexDigest(id);
    store_.AddChallengeEntry(Today(), entry, clock_());
    return Reply::FromJson(200, Json{{"result", "ok"}, {"day", Today()}});
  } catch (const RequestError& refusal) {
    return refusal.ToReply();
  }
}

}  // namespace server
