#pragma once
// Tells the sliding top bars how a song list scrolls: on every change of its scroll area, the
// vertical velocity and the normalised vertical position (0 at the bottom end, 1 at the top).
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace engine {
class ScrollRect;
}  // namespace engine

namespace game {

class ReactScrollerMove : public engine::Component {
 public:
  static inline engine::Event<float, float> OnScrollRectChangeAction;

  engine::ScrollRect* _scrollRect = nullptr;  // null: the one on this object

  void Start() override;
};

}  // namespace game
