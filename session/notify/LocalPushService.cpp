/*
 * Keeps a list of reminders in memory, fills it when the app pauses, empties it when the app
 * resumes, and shows the entries that fall due. ScheduleNextDaysNotification picks text keys from
 * the configuration, resolves them through Localization and passes each to CreateNotification,
 * which appends to both scheduled_ and history_. Update takes due entries out of scheduled_ and
 * shows them. Scheduling and firing read the same replaceable clock, so moving it affects both
 * alike.
 */
#include "session/notify/LocalPushService.h"

#include <ctime>
#include <map>

#include "data/config/RemoteConfig.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/services/LocalNotifier.h"
#include "session/l10n/Localization.h"

namespace game {

using engine::Log;

LocalPushService* LocalPushService::Instance = nullptr;

namespace {

// The English texts of the reminder keys the configuration ships.
std::string_view DefaultText(const std::string& key) {
  static const std::map<std::string, std::string, std::less<>> kDefaults{
      {"30", "Your piano misses you!"}, {"31", "New day, new song!"}, {"32", "Beat your best today!"}};
  const auto it = kDefaults.find(key);
  // A key without a default stands as its own text. The view then refers to the caller's string,
  // which must outlive it.
  return it == kDefaults.end() ? std::string_view(key) : std::string_view(it->second);
}

// `days` days after `now`'s local date, at hour:00 local time.
LocalPushService::Clock::time_point DaysLaterAt(LocalPushService::Clock::time_point now, int days, int hour) {
  const std::time_t t = LocalPushService::Clock::to_time_t(now);
  std::tm local{};
  localtime_r(&t, &local);
  // The day may run past the end of the month, as mktime normalises it: 30 January plus 3 days is
  // day 33, which becomes 2 February.
  local.tm_mday += days;
  local.tm_hour = hour;
  local.tm_min = 0;
  local.tm_sec = 0;
  // Lets mktime work out daylight saving for the target date. Keeping today's flag would shift the
  // reminder by an hour when the clocks change in between.
  local.tm_isdst = -1;
  return LocalPushService::Clock::from_time_t(std::mktime(&local));
}

}  // namespace

std::string LocalPushService::LocalTimeText(Clock::time_point time) {
  const std::time_t t = Clock::to_time_t(time);
  std::tm local{};
  localtime_r(&t, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M", &local);
  return text;
}

void LocalPushService::Awake() {
  if (Instance && Instance != this) return;  // a second service is ignored
  Instance = this;
  engine::SceneManager::DontDestroyOnLoad(gameObject());
}

void LocalPushService::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void LocalPushService::Init() {
  CancelAllNotifications();
}

void LocalPushService::OnApplicationPause(bool paused) {
  if (Instance != this) return;
  if (paused)
    ScheduleNextDaysNotification();
  else
    CancelAllNotifications();
}

void LocalPushService::ScheduleNextDaysNotification() {
  // Clearing first keeps two pauses in a row from leaving duplicates, and drops older reminders
  // even when the configuration has no keys.
  CancelAllNotifications();
  const RemoteConfigPtr config = CurrentRemoteConfig();
  const std::vector<std::string>& keys = config->notificationTexts;
  if (keys.empty()) return;
  const Clock::time_point now = clock();
  for (std::size_t n = 0; n < std::size(kDaysLater); ++n) {
    // With two keys a and b, the reminders after 1, 3 and 7 days use a, b and a. The empty list
    // has returned above, so the divisor is not zero.
    const std::string& key = keys[n % keys.size()];
    CreateNotification(kTitle, std::string(Localization::Get(key, DefaultText(key))),
                       DaysLaterAt(now, kDaysLater[n], kHour), key);
  }
}

void LocalPushService::CancelAllNotifications() {
  scheduled_.clear();
}

void LocalPushService::CreateNotification(const std::string& title, const std::string& content,
                                          Clock::time_point fireTime, const std::string& data) {
  if (fireTime <= clock()) {
    Log::Info("Local notification at " + LocalTimeText(fireTime) + " is already past, dropped: " + title);
    return;
  }
  scheduled_.push_back({title, content, fireTime, data});
  history_.push_back(scheduled_.back());
  Log::Info("Local notification scheduled at " + LocalTimeText(fireTime) + ": " + title + ": " + content);
}

void LocalPushService::Update() {
  if (scheduled_.empty()) return;
  const Clock::time_point now = clock();
  std::vector<Notification> due;
  // Due entries are copied out and erased before the first is shown, so each is shown once and
  // OnNotificationReceived could schedule or cancel without disturbing the loop below. A fire time
  // equal to now counts as due.
  std::erase_if(scheduled_, [&](const Notification& n) {
    if (n.fireTime > now) return false;
    due.push_back(n);
    return true;
  });
  for (const Notification& n : due) {
    engine::LocalNotifier::Show(n.title, n.content);
    OnNotificationReceived(n.data);
  }
}

void LocalPushService::OnNotificationReceived(const std::string& /*data: the text key, nothing acts on it*/) {
}

}  // namespace game
