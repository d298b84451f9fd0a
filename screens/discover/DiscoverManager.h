#pragma once
// One panel of the discover screen (the topics, a full list, the search results). Panels are
// stacked by priority; showing one fades it in (and slides it in from starterPos when
// anchorMoveWhenShow) and raises OnShow, so the screen can hide and remember the panels below.
// A hidden panel lets touches through.
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace engine {
class CanvasGroup;
class RectTransform;
}  // namespace engine

namespace game {

class DiscoverManager : public engine::Component {
 public:
  static constexpr float kSlideSeconds = 0.3f;

  engine::Event<bool, DiscoverManager*> OnShow;
  int priority = 0;
  engine::CanvasGroup* canvasGroup = nullptr;  // the panel's own when not set
  float fadedDuration = 0.35f;
  bool anchorMoveWhenShow = false;
  bool currentStageShow = false;
  float starterPos = 0.0f;  // the horizontal anchored position the panel was created at
  engine::RectTransform* selfRectTf = nullptr;

  // Shows or hides the panel and raises OnShow.
  void DoShow(bool show);
  // Shows or hides it in place, with no event (the screen restacking its panels).
  void DoShowWithoutNotify(bool show);

  void Awake() override;

 private:
  void HandleShow(bool show, bool move);
};

}  // namespace game
