#pragma once
// A popup's entry and exit animation. The base plays nothing: the callback runs at once.
#include <functional>

#include "platform/core/Component.h"

namespace engine {
class CanvasGroup;
}  // namespace engine

namespace game {

class SceneAnimation : public engine::Component {
 public:
  using Callback = std::function<void()>;
  virtual void Show(Callback callback);
  virtual void Hide(Callback callback);

 protected:
  // Fades `background` (when there is one) from `from` to `to` alpha over `duration` seconds of
  // unscaled time, ending any fade it was in.
  static void FadeBackground(engine::CanvasGroup* background, float from, float to, float duration);
};

}  // namespace game
