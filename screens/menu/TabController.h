#pragma once
// The home screen's tabs: a leading "For you" tab with the home list (when a template for it is
// set), then one tab and one song list per catalogue location with songs, then "My songs" (the
// player's own, listed again as they change), built once when the
// screen is created; the first location's tab is the one shown first; a tab's button switches to its list
// (the others fade out but stay loaded). OnChangeElement tells the scroll-linked header which list is shown
// now.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace engine {
class Transform;
}  // namespace engine

namespace game {

class SonglistScrollView;
class TabElement;

class TabController : public engine::Component {
 public:
  using TabTemplate = std::function<TabElement*(engine::Transform* parent)>;
  // Builds a list under its parent, inactive, so that its location is set before it is first shown.
  using ListTemplate = std::function<SonglistScrollView*(engine::Transform* parent)>;

  static inline engine::Event<const std::string&, SonglistScrollView*> OnChangeElement;
  engine::Event<const std::string&, SonglistScrollView*> OnContentCreated;

  static constexpr const char* kForYouTab = "for_you";

  TabTemplate tabTemplate;
  ListTemplate listTemplate;
  ListTemplate homeTemplate;  // the "For you" list; none: no such tab
  std::string currTab;
  std::vector<TabElement*> tabElement;
  engine::Transform* tabParent = nullptr;  // null: this object
  engine::Transform* scrollParent = nullptr;
  std::string firstTab = "hot";

  void InitTabSong();
  void ChangeElement(const std::string& tab_name);

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void AddTab(const std::string& name, const std::string& label, SonglistScrollView* list);
  engine::Subscription tabChange_;
};

}  // namespace game
