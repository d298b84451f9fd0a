#pragma once
// Finds the UI object under a screen point: canvases from the top sorting order down, inside a
// canvas the last-drawn graphic first. Only graphics with raycastTarget are hit; CanvasGroups with
// blocksRaycasts off and the outside of masks let the point through.
#include "platform/input/PointerEvents.h"

namespace engine {

class UIRaycaster : public Raycaster {
 public:
  static constexpr int kPriority = 100;  // asked before the world's sprites (0)
  int priority() const override { return kPriority; }
  GameObject* Raycast(Vector2 screen) override;
  static UIRaycaster& Instance();
};

}  // namespace engine
