#pragma once
// A message panel that only shows or hides its own object.
#include "platform/core/GameObject.h"
#include "shell/navigation/ViewElement.h"

namespace game {

class ViewMessageDialog : public ViewElement {
 public:
  void SetViewState(bool isShow) override { gameObject()->SetActive(isShow); }
};

}  // namespace game
