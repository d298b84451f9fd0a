/*
 * Puts a translating or marking component on a text widget that already exists and hands the same
 * widget back, null included.
 */
#include "session/l10n/LocalizedText.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"

namespace game {

engine::Text* LocalizedText::Attach(engine::Text* text, std::string key) {
  if (!text) return text;
  // Read before the component is added: if that enables it at once, its first Refresh runs with an
  // empty key and default and would blank the widget's text.
  std::string defaultText = text->text();
  auto* localized = text->gameObject()->AddComponent<LocalizedText>();
  localized->targetText = text;
  localized->key = std::move(key);
  localized->defaultText = std::move(defaultText);
  localized->Refresh();  // it may have been enabled as it was added, before it had its key
  return text;
}

engine::Button* LocalizedText::Attach(engine::Button* button, std::string key) {
  if (button) Attach(button->gameObject()->GetComponentInChildren<engine::Text>(true), std::move(key));
  return button;
}

engine::Text* TextFromData::Mark(engine::Text* text) {
  if (text) text->gameObject()->AddComponent<TextFromData>();
  return text;
}

}  // namespace game
