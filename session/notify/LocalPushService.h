#pragma once
// Reminders on the following days. When the app goes to the background it schedules three, 1, 3
// and 7 days later at 19:00 local time, the n-th with the n-th text key of the configuration's
// `notificationTexts` (wrapping), titled "Lanesong"; start-up and coming back cancel them all.
// There is no system scheduler here: a reminder is shown (LocalNotifier) only if its time comes
// while the game runs. Times already past are dropped, with a log line.
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace game {

class LocalPushService : public engine::Component {
 public:
  using Clock = std::chrono::system_clock;
  static constexpr const char* CHANNEL_ID = "d3v_piano_cobaltreed";
  static constexpr const char* kTitle = "Lanesong";
  static constexpr int kHour = 19;
  static constexpr int kDaysLater[] = {1, 3, 7};

  struct Notification {
    std::string title;
    std::string content;
    Clock::time_point fireTime;
    std::string data;
  };

  static LocalPushService* Instance;
  // The wall clock (--now moves it; tests step it).
  static inline std::function<Clock::time_point()> clock = [] { return Clock::now(); };

  const std::vector<Notification>& Scheduled() const { return scheduled_; }
  // Every reminder scheduled this run, in order, also those cancelled or shown since.
  const std::vector<Notification>& History() const { return history_; }

  void Awake() override;
  void OnDestroy() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;

  void Init();
  void ScheduleNextDaysNotification();
  void CancelAllNotifications();
  void CreateNotification(const std::string& title, const std::string& content, Clock::time_point fireTime,
                          const std::string& data);
  void OnNotificationReceived(const std::string& data);

  // "2027-01-04T19:00" in local time.
  static std::string LocalTimeText(Clock::time_point time);

 private:
  std::vector<Notification> scheduled_;
  std::vector<Notification> history_;
};

}  // namespace game
