#pragma once
// One panel that the ViewManager switches: shown, it turns its sub-views on or off, updates
// itself and plays its `show` clip; hidden, the reverse and its `hide` clip.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "shell/navigation/TypeView.h"

namespace engine {
class AnimationPlayer;
struct AnimationClip;
class GameObject;
}  // namespace engine

namespace game {

class ViewElement : public engine::Component {
 public:
  TypeView typeView = TypeView::View;
  std::string viewID;  // empty: the class's name
  bool blockCacheLastView = false;
  std::vector<engine::Ref<engine::GameObject>> subViewActive;
  std::vector<engine::Ref<engine::GameObject>> subViewInActive;
  engine::Ref<engine::AnimationPlayer> anim;
  std::shared_ptr<const engine::AnimationClip> show;
  std::shared_ptr<const engine::AnimationClip> hide;

  // viewID, filled with the class's name first when the layout left it empty.
  const std::string& ViewID();
  virtual void SetViewState(bool isShow);
  virtual void PlayAnimation(bool isShow);
  virtual void UpdateState() {}

  void Awake() override;
};

}  // namespace game
