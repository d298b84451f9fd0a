#pragma once
// Text components that show their key's text from the translation table: set on a widget, they
// show Localization::Get(key, defaultText) each time they are shown and, with checkChange, again
// whenever a new table is read. TextFromData marks a widget whose text comes from data (song
// names, numbers, tab names), so that every player-facing widget is either translated or marked.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"
#include "session/l10n/Localization.h"

namespace engine {
class Button;
}  // namespace engine

namespace game {

template <class T>
class LocalizedT : public engine::Component {
 public:
  T* targetText = nullptr;  // found on the same object when not set
  std::string key;
  bool checkChange = true;
  std::string defaultText;

  void Refresh() {
    if (!targetText) targetText = gameObject()->template GetComponent<T>();
    if (targetText) targetText->SetText(std::string(Localization::Get(key, defaultText)));
  }
  void OnEnable() override {
    Refresh();
    if (checkChange) changed_ = Localization::OnChanged.Subscribe(this, [this] { Refresh(); });
  }
  void OnDisable() override { changed_.Reset(); }

 private:
  engine::Subscription changed_;
};

// The plain text widget. The engine's one text widget also draws the rich-text markup, so the
// rich-text variant is the same component.
class LocalizedText : public LocalizedT<engine::Text> {
 public:
  // Puts the component on the widget with `key`; the widget's text as it stands is the default.
  static engine::Text* Attach(engine::Text* text, std::string key);
  // The same for the button's label.
  static engine::Button* Attach(engine::Button* button, std::string key);
};
using LocalizedTMP = LocalizedText;

class TextFromData : public engine::Component {
 public:
  static engine::Text* Mark(engine::Text* text);
};

}  // namespace game
