#pragma once
// One tab of the home screen: its button raises OnTabChange with the tab's name; the controller
// shows its list and highlight.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game {

class SonglistScrollView;

class TabElement : public engine::Component {
 public:
  static inline engine::Event<const std::string&> OnTabChange;

  std::string tab_name;
  SonglistScrollView* panelTab = nullptr;
  engine::Ref<engine::GameObject> highlight;
  engine::Text* tabNameTxt = nullptr;

  // Bound to the tab's button: logs "tab_click", then raises OnTabChange.
  void TabChange();
  // Shows or fades out the tab's list and highlight.
  void SetState(bool active);
};

}  // namespace game
