#pragma once
// A popup's entry and exit animation. The base plays nothing: the callback runs at once.
#include <functional>

#include "platform/core/Component.h"

namespace game {

class SceneAnimation : public engine::Component {
 public:
  using Callback = std::function<void()>;
  virtual void Show(Callback callback);
  virtual void Hide(Callback callback);
};

}  // namespace game
