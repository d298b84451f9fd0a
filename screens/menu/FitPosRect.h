#pragma once
// The home screen's scroll-linked header: follows the visible song list's content, pinned at `fit`
// once the list has scrolled ANCHOR_DISTANCE past it (the list's mask on meanwhile), its badge
// `disc` fading in and shrinking to size as it comes. On a tab change the new list takes over the
// old one's scroll offset, or scrolls to its own end when it is too short for it.
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"

namespace engine {
class CanvasGroup;
class Mask;
class RectTransform;
}  // namespace engine

namespace game {

class SonglistScrollView;

class FitPosRect : public engine::Component {
 public:
  static constexpr float ANCHOR_DISTANCE = 900.0f;

  engine::RectTransform* target = nullptr;  // the visible list's content
  engine::RectTransform* me = nullptr;      // the header
  engine::RectTransform* fit = nullptr;     // where the header pins
  engine::CanvasGroup* disc = nullptr;
  SonglistScrollView* currentScrollView = nullptr;
  engine::Vector2 tempPos;
  engine::Vector2 tempScale;
  engine::Color tempColor = engine::Color::White();

  void OnChangeElement(SonglistScrollView* scrollView);

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  engine::Subscription tabChange_;
};

}  // namespace game
