/*
 * Walks from the object up to the root; an enabled group that is not interactable refuses, and one
 * ignoring its parents ends the walk.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/core/GameObject.h"

namespace engine {

bool CanvasGroup::AllowsInteraction(const GameObject* object) {
  for (const Transform* t = object ? &object->transform() : nullptr; t; t = t->parent()) {
    const CanvasGroup* g = t->gameObject()->GetComponent<CanvasGroup>();
    if (!g || !g->enabled()) continue;
    if (!g->interactable) return false;
    if (g->ignoreParentGroups) break;
  }
  return true;
}

}  // namespace engine
