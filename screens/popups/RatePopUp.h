#pragma once
// The "Rating" popup: five stars and "Later". A star lights the stars up to it and, 0.25 s later
// (another star in the meantime starts the wait again), a rating below the remote configuration's
// `minRatingStar` opens "Feedback" and a higher one opens the store page, writing "KeyRate" = 1 once
// the page was opened, so the rating is not offered again.
#include <any>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "shell/navigation/Controller.h"

namespace engine {
class MultiStateVisual;
}  // namespace engine

namespace game {

class RatePopUp : public Controller {
 public:
  static constexpr const char* KeyRate = "KeyRate";
  static constexpr float kRateDelay = 0.25f;  // scaled seconds between a star and its outcome
  static constexpr int kStars = 5;

  engine::Ref<engine::MultiStateVisual> buttonVS;  // 0: "Later", 1: thanks while the star's step runs
  std::vector<engine::Ref<engine::MultiStateVisual>> starVS;  // 1: lit, 0: unlit
  int ratedStar = 0;
  bool isRating = false;

  // Registers the popup's template under "Popups/Rating".
  static void Register();

  void OnActived(const std::any& data) override;
  // `star` counted from 1.
  void StarClicked(int star);
  void RateTap();
  void LateTap();

 private:
  engine::Routine RateAfterDelay();
  engine::RoutineHandle pending_;
};

}  // namespace game
