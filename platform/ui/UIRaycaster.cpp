/*
 * Walks each active canvas depth first, handing the layout frame down from parent to child.
 * Children are asked before their parent, and siblings in reverse, so the first hit returned is
 * the frontmost one and ends the search.
 */
#include "platform/ui/UIRaycaster.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SoftMask.h"

namespace engine {
namespace {

GameObject* HitNode(GameObject* go, const UIFrame& frame, const Canvas& canvas, Vector2 point) {
  bool hasGraphic = false, clips = false;
  for (const auto& c : go->components()) {
    Component* component = c.get();
    // A disabled component neither catches the point, clips, nor blocks.
    if (!component->enabled()) continue;
    if (auto* g = dynamic_cast<Graphic*>(component))
      hasGraphic = hasGraphic || g->raycastTarget;
    else if (auto* group = dynamic_cast<CanvasGroup*>(component)) {
      // Gives up the whole subtree, even if a graphic was already found on this object.
      if (!group->blocksRaycasts) return nullptr;
    } else if (dynamic_cast<Mask*>(component) || dynamic_cast<SoftMask*>(component)) {
      clips = true;
    }
  }
  const bool inside = canvas.CanvasToScreen(frame.CanvasRect()).Contains(point);
  // Only a mask makes the rectangle bind the children; otherwise they are still asked, since they
  // may reach outside their parent.
  if (clips && !inside) return nullptr;
  const auto& children = go->transform().children();
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    GameObject* child = (*it)->gameObject();
    if (!child->activeSelf() || child->destroyed()) continue;
    // A child without a RectTransform passes its parent's frame on unchanged.
    const RectTransform* rt = child->GetComponent<RectTransform>();
    if (GameObject* hit = HitNode(child, rt ? rt->ChildFrame(frame) : frame, canvas, point)) return hit;
  }
  return hasGraphic && inside ? go : nullptr;
}

}  // namespace

GameObject* UIRaycaster::Raycast(Vector2 screen) {
  const auto& canvases = Canvas::SortedCanvases();
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    Canvas* canvas = *it;
    GameObject* go = canvas->gameObject();
    if (!go->activeInHierarchy()) continue;
    if (GameObject* hit = HitNode(go, canvas->RootFrame(), *canvas, screen)) return hit;
  }
  return nullptr;
}

UIRaycaster& UIRaycaster::Instance() {
  static UIRaycaster instance;
  return instance;
}

}  // namespace engine
