#pragma once
// A one-line text entry. A click focuses it (the window starts text input) and makes it the input
// system's text receiver: typed text and the editing keys then arrive through ReceiveText/ReceiveKey.
// Focus moves away when another field is focused, on a press that hits nothing, on Return (ends
// the edit) or on Deactivate.
#include <functional>
#include <string>

#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UIEvent.h"

namespace engine {

class GameObject;
class Text;

class InputField : public Selectable, public IPointerClickHandler {
 public:
  Ref<Text> textComponent;
  Ref<GameObject> placeholder;  // shown while the text is empty and the field is not focused
  int characterLimit = 0;       // 0: no limit (counted in characters, not bytes)
  UIEvent<const std::string&> onValueChanged;
  UIEvent<const std::string&> onEndEdit;
  UIEvent<const std::string&> onSelect;    // focus gained
  UIEvent<const std::string&> onDeselect;  // focus lost

  const std::string& text() const { return text_; }
  void SetText(std::string text);
  // Sets the text without running onValueChanged.
  void SetTextWithoutNotify(std::string text);
  bool isFocused() const;
  void ActivateInputField();
  void DeactivateInputField();

  // The focused field, or null.
  static InputField* Focused();
  // Typed UTF-8 text and the editing keys ("backspace", "return", "escape") for the focused field.
  static void ReceiveText(const std::string& utf8);
  static void ReceiveKey(const std::string& key);
  // Called with true when a field takes focus and false when none has it (the window's text input).
  static std::function<void(bool)> textInputSwitch;

  void LateUpdate() override;
  void OnDisable() override;
  void OnPointerClick(PointerEventData& e) override;

 private:
  void Show();
  std::string text_;
  Subscription backgroundPress_;
};

}  // namespace engine
