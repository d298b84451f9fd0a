#pragma once
// The default theme: two backgrounds take turns; the first star and the first crown bring in a new
// look on the hidden one over 3.5 s.
#include <memory>

#include "gameplay/themes/GamePlayThemes.h"
#include "platform/tween/Tween.h"

namespace engine {
class GameObject;
class SpriteRenderer;
struct Sprite;
}  // namespace engine

namespace game {

class NormalTheme : public GamePlayThemes {
 public:
  static constexpr float kPhaseFade = 3.5f;  // seconds

  engine::SpriteRenderer* bg1 = nullptr;
  engine::SpriteRenderer* bg2 = nullptr;
  std::shared_ptr<engine::Sprite> star1;  // the look of the first star
  std::shared_ptr<engine::Sprite> crow1;  // the look of the first crown
  engine::GameObject* effectStar1 = nullptr;
  engine::GameObject* effectCrown1 = nullptr;
  engine::SpriteRenderer* nextPhaseView = nullptr;  // the background that shows the next look

  void OnEnable() override;
  void OnStarChange(int star) override;
  void PrepareLooks() override;

 private:
  engine::SpriteRenderer* Other(engine::SpriteRenderer* view) const { return view == bg1 ? bg2 : bg1; }
  engine::Tween fade_;
};

}  // namespace game
