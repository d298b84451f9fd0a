/*
 * Start hooks the search field's focus event to OnSelect, which starts the opening animation first
 * and then calls OnSelected, if a handler has been assigned by then.
 */
#include "screens/discover/InputSearchSelector.h"

#include "platform/ui/AnimationPlayer.h"
#include "platform/ui/InputField.h"

namespace game {

void InputSearchSelector::Start() {
  if (inputFieldSearch) inputFieldSearch->onSelect.AddListener([this](const std::string&) { OnSelect(); });
}

void InputSearchSelector::OnSelect() {
  if (stageAnimation) stageAnimation->Play(SEARCH_OPEN);
  if (OnSelected) OnSelected();
}

void InputSearchSelector::PlayClose() {
  if (stageAnimation) stageAnimation->Play(SEARCH_CLOSE);
}

}  // namespace game
