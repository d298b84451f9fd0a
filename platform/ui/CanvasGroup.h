#pragma once
// Fades everything below its object (alpha multiplies down the tree), and switches off touches:
// `interactable` false keeps widgets from reacting, `blocksRaycasts` false lets touches pass through.
#include "platform/core/Component.h"

namespace engine {

class GameObject;

class CanvasGroup : public Component {
 public:
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  // Whether every group above `object` (and on it) lets widgets react.
  static bool AllowsInteraction(const GameObject* object);
};

}  // namespace engine
