#pragma once
// Stacks the topics panel's strips top to bottom, each as tall as what it shows: a strip whose
// topic has nothing keeps only its title and its note, so an empty strip leaves no blank cards'
// height behind. The content grows to hold them all, so the panel scrolls over the lot.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class GameObject;
class RectTransform;
}  // namespace engine

namespace game {

class StripColumn : public engine::Component {
 public:
  struct Strip {
    engine::RectTransform* rect = nullptr;
    engine::Ref<engine::GameObject> emptyNote;  // shown while the strip's topic has nothing
    float height = 0.0f;                        // with its cards
    float emptyHeight = 0.0f;                   // with its note only
  };

  std::vector<Strip> strips;
  float top = 20.0f;
  float gap = 40.0f;

  void LateUpdate() override;
};

}  // namespace game
