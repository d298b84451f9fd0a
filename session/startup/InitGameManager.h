#pragma once
// The app's start-up: it opens the loading splash ("Loading") through the screen manager, and once
// that first screen is in, the menu ("Menu"), then runs one waiting sequence that holds back the
// heavy work (analytics, ads, the catalogue and player record, localisation, notifications) until
// the remote configuration has arrived, failed, or 5 s of frame time have passed, and then until
// the menu reports itself shown or 3 more seconds have passed. Offline, the first wait is skipped.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace game {

class InitGameManager : public engine::Component {
 public:
  static constexpr double kFetchWaitSeconds = 5.0;
  static constexpr double kMenuWaitSeconds = 3.0;
  static constexpr int kTargetFrameRate = 60;

  // What the sequence did, for the run report.
  struct Progress {
    bool isOffline = false;
    std::optional<double> fetchSeconds;  // real seconds of phase 1
    bool fetchTimedOut = false;
    std::optional<double> menuSeconds;  // real seconds of phase 2
    // The frame each of steps 6 to 10 ran in.
    std::optional<std::int64_t> analyticsFrame, adsFrame, servicesFrame, localizationFrame,
        notificationsFrame;
    bool done = false;
  };

  static InitGameManager* Instance;

  std::string loadingSceneName = "Loading";
  std::string menuSceneName = "Menu";
  // Whether the menu screen has reported itself shown; the app sets the menu screen's flag.
  std::function<bool()> menuShown;
  Progress progress;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void OnFirstSceneLoad();

 private:
  engine::Routine waitInit();
  bool FetchSettled() const;

  double time = 0.0;     // real time since start-up when the current phase began
  double timeOut = 0.0;  // frame time waited in the current phase
  bool isOffline = false;
  engine::Subscription firstScene_;
};

}  // namespace game
