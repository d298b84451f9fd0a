#pragma once
// A message panel that hides itself 2 s (unscaled) after it is shown.
#include "shell/navigation/ViewElement.h"

namespace game {

class DialogMessage : public ViewElement {
 public:
  static constexpr float kShowSeconds = 2.0f;
  void SetViewState(bool isShow) override;
};

}  // namespace game
