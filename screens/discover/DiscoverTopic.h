#pragma once
// A strip of the discover screen: a title, up to maxElement cards of one kind (T: a catalogue song,
// an artist or a genre) and a see-all button that opens the whole topic in a full-list panel.
// Filled once when created, or on every enable with refreshOnEachActicve. Cards left over from a
// longer fill are hidden. A subclass says what the topic holds (GetData).
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "player/UserDataHelper.h"
#include "screens/discover/DiscoverElement.h"
#include "screens/discover/ExtendDiscoverTopic.h"
#include "session/services/GameServices.h"

namespace game {

template <class T>
class DiscoverTopic : public engine::Component {
 public:
  using ElementTemplate = std::function<DiscoverElement*(engine::Transform* parent)>;

  engine::Text* topicUIText = nullptr;
  std::string topicName;
  int maxElement = 6;
  ElementTemplate elementTemplate;
  engine::Transform* myContainer = nullptr;
  ExtendDiscoverTopic* extendDiscoverTopic = nullptr;
  engine::Button* seeAllButton = nullptr;
  bool refreshOnEachActicve = false;
  engine::Ref<engine::GameObject> emptyNote;  // shown while the topic has nothing
  std::vector<DiscoverElement*> instanceElm;
  bool isInit = false;

  // Sets the title (once) and fills the cards from GetData(maxElement).
  virtual void Init();
  // The first `count` cards, made from the template as needed.
  std::vector<DiscoverElement*> GetElementObject(std::size_t count);
  // Opens the whole topic in the full-list panel.
  virtual void ExtendBtnTap();
  // The topic's items, the first `count` (all when count < 0); none: nothing to show.
  virtual std::optional<std::vector<T>> GetData(int count) = 0;

  void OnEnable() override;
  void Start() override;

 protected:
  // What the rules read: the catalogue and the player record (none before start-up made them).
  static const SongCatalogue* Catalogue() {
    return GameServices::instance ? &GameServices::instance->catalogue : nullptr;
  }
  static UserDataModel* Record() {
    return UserDataHelper::instance ? UserDataHelper::instance->user_data.get() : nullptr;
  }

 private:
  bool started_ = false;
};

template <class T>
void DiscoverTopic<T>::Init() {
  if (!isInit) {
    if (topicUIText) topicUIText->SetText(topicName);
    isInit = true;
  }
  const std::optional<std::vector<T>> data = GetData(maxElement);
  if (!data) return;
  if (emptyNote) emptyNote->SetActive(data->empty());
  const std::vector<DiscoverElement*> elements = GetElementObject(data->size());
  for (std::size_t i = 0; i < elements.size(); ++i) {
    elements[i]->gameObject()->SetActive(true);
    elements[i]->Init((*data)[i]);
  }
  for (std::size_t i = elements.size(); i < instanceElm.size(); ++i)
    instanceElm[i]->gameObject()->SetActive(false);
}

template <class T>
std::vector<DiscoverElement*> DiscoverTopic<T>::GetElementObject(std::size_t count) {
  while (instanceElm.size() < count && elementTemplate && myContainer)
    instanceElm.push_back(elementTemplate(myContainer));
  return {instanceElm.begin(), instanceElm.begin() + std::min(count, instanceElm.size())};
}

template <class T>
void DiscoverTopic<T>::ExtendBtnTap() {
  engine::Log::Info("Exten Tap");
  if (!extendDiscoverTopic) return;
  if (std::optional<std::vector<T>> all = GetData(-1)) extendDiscoverTopic->ExtendFromTopic(*all, topicName);
}

template <class T>
void DiscoverTopic<T>::Start() {
  started_ = true;
  Init();
  if (seeAllButton) seeAllButton->onClick.AddListener([this] { ExtendBtnTap(); });
}

template <class T>
void DiscoverTopic<T>::OnEnable() {
  // The first fill waits for Start, once the layout has set the topic up.
  if (!started_ || !refreshOnEachActicve) return;
  isInit = false;
  Init();
}

}  // namespace game
