/*
 * Draws the UI trees over the world and converts between canvas units and screen pixels. Enabling
 * a canvas makes sure that one shared overlay callback is installed; it draws the world texts,
 * then walks each active canvas in sorting order, parents before children. Each node turns its
 * frame into a screen rectangle and hands alpha and soft edges down by value, so siblings do not
 * affect each other, while clips are pushed and popped on the renderer.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/input/EventSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Mask.h"
#include "platform/ui/SoftMask.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIDrawContext.h"
#include "platform/ui/UIRaycaster.h"

namespace engine {
namespace {

struct CanvasState {
  std::vector<Canvas*> enabled;
  std::vector<Canvas*> sorted;  // reused every frame
  Subscription overlay;
};

CanvasState& S() {
  static CanvasState state;
  return state;
}

void DrawNode(GameObject* go, const UIFrame& frame, UIDrawContext context, const Canvas& canvas) {
  Graphic* graphics[4] = {};
  int graphicCount = 0;
  const Mask* mask = nullptr;
  const SoftMask* soft = nullptr;
  for (const auto& c : go->components()) {
    Component* component = c.get();
    if (!component->enabled()) continue;
    if (auto* g = dynamic_cast<Graphic*>(component)) {
      if (graphicCount < 4) graphics[graphicCount++] = g;
    } else if (auto* group = dynamic_cast<CanvasGroup*>(component)) {
      // The component list is read to its end before anything is drawn, so a group fades its own
      // object's graphics wherever it sits in the list. A group of 0.5 inside another of 0.5 gives
      // 0.25.
      context.alpha = group->ignoreParentGroups ? group->alpha : context.alpha * group->alpha;
    } else if (auto* m = dynamic_cast<Mask*>(component)) {
      mask = m;
    } else if (auto* sm = dynamic_cast<SoftMask*>(component)) {
      soft = sm;
    }
  }
  if (context.alpha <= 0.0f) return;
  const Rect screen = canvas.CanvasToScreen(frame.CanvasRect());
  if (!(mask && !mask->showMaskGraphic))
    for (int i = 0; i < graphicCount; ++i) graphics[i]->Draw(context, frame, screen);
  const bool clips = mask || soft;
  // Pushed after the object's own graphics, so it limits only the children. The PopClip below must
  // match it on every path.
  if (clips) Renderer::PushClip(screen);
  if (soft) {
    const float ppu = context.pixelsPerUnit;
    context.soft = {
        screen, soft->fadeLeft * ppu, soft->fadeRight * ppu, soft->fadeTop * ppu, soft->fadeBottom * ppu,
        true};
  }
  for (Transform* child : go->transform().children()) {
    GameObject* cgo = child->gameObject();
    if (!cgo->activeSelf() || cgo->destroyed()) continue;
    // A child without a RectTransform is drawn in its parent's frame.
    const RectTransform* rt = cgo->GetComponent<RectTransform>();
    DrawNode(cgo, rt ? rt->ChildFrame(frame) : frame, context, canvas);
  }
  if (clips) Renderer::PopClip();
}

}  // namespace

float Canvas::scaleFactor() {
  const float byWidth = static_cast<float>(Screen::width) / kReferenceWidth;
  const float byHeight = static_cast<float>(Screen::height) / kReferenceHeight;
  // The smaller ratio fits both ways: a 1920 x 1080 window gives min(1.78, 0.5625) = 0.5625, a
  // column 607.5 pixels wide.
  return std::min(byWidth, byHeight);
}

Vector2 Canvas::canvasSize() {
  const float s = scaleFactor();
  // The check avoids a division by zero when the window has no size.
  return {kReferenceWidth, s > 0 ? static_cast<float>(Screen::height) / s : kReferenceHeight};
}

float Canvas::columnLeft() {
  return std::max(0.0f, (static_cast<float>(Screen::width) - kReferenceWidth * scaleFactor()) * 0.5f);
}

UIFrame Canvas::RootFrame() const {
  UIFrame f;
  f.size = canvasSize();
  f.pivot = {0.5f, 0.5f};
  f.origin = f.size * 0.5f;
  return f;
}

Rect Canvas::CanvasToScreen(const Rect& r) const {
  const float s = scaleFactor();
  // Canvas y grows upward and screen y downward, so the rectangle's upper edge, r.y + r.height,
  // becomes the screen y.
  return {columnLeft() + r.x * s, static_cast<float>(Screen::height) - (r.y + r.height) * s, r.width * s,
          r.height * s};
}

Vector2 Canvas::ScreenToCanvas(Vector2 p) const {
  const float s = scaleFactor();
  return {(p.x - columnLeft()) / s, (static_cast<float>(Screen::height) - p.y) / s};
}

void Canvas::OnEnable() {
  S().enabled.push_back(this);
  EnsureOverlay();
  EventSystem::AddRaycaster(&UIRaycaster::Instance());  // once: the event system ignores repeats
}

void Canvas::EnsureOverlay() {
  if (!S().overlay.Active())
    S().overlay = RenderSystem::AddOverlay([] {
      Text::DrawWorldTexts();
      DrawAll();
    });
}

void Canvas::OnDisable() {
  std::erase(S().enabled, this);
}

// Each call refills the same vector, so the result holds only until the next call. Canvases with
// equal sorting orders stay in the order they were enabled.
const std::vector<Canvas*>& Canvas::SortedCanvases() {
  auto& s = S();
  s.sorted.assign(s.enabled.begin(), s.enabled.end());
  // Insertion sort: stable, allocation-free, and there are only a handful of canvases.
  for (std::size_t i = 1; i < s.sorted.size(); ++i)
    for (std::size_t j = i; j > 0 && s.sorted[j - 1]->sortingOrder > s.sorted[j]->sortingOrder; --j)
      std::swap(s.sorted[j - 1], s.sorted[j]);
  return s.sorted;
}

void Canvas::DrawAll() {
  UIDrawContext context;
  context.pixelsPerUnit = scaleFactor();
  for (Canvas* canvas : SortedCanvases()) {
    GameObject* go = canvas->gameObject();
    if (!go->activeInHierarchy()) continue;
    DrawNode(go, canvas->RootFrame(), context, *canvas);
  }
}

}  // namespace engine
