#pragma once
// The search field's look: focusing the field plays "OpenSearch" (the close button comes in) and
// calls OnSelected; closing the search plays "CloseSearch".
#include <functional>

#include "platform/core/Component.h"

namespace engine {
class AnimationPlayer;
class InputField;
}  // namespace engine

namespace game {

class InputSearchSelector : public engine::Component {
 public:
  static constexpr const char* SEARCH_OPEN = "OpenSearch";
  static constexpr const char* SEARCH_CLOSE = "CloseSearch";

  engine::AnimationPlayer* stageAnimation = nullptr;
  engine::InputField* inputFieldSearch = nullptr;
  std::function<void()> OnSelected;

  // The field got focus.
  void OnSelect();
  void PlayClose();

  void Start() override;
};

}  // namespace game
