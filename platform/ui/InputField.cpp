/*
 * Edits one line of UTF-8 text for whichever field holds the focus. Activation registers the
 * static receivers with the input system, and these pass typed text and keys to the focused field.
 * Changes go through SetText, which stores the text, refreshes the display and then notifies.
 * Deactivation undoes the registration.
 */
#include "platform/ui/InputField.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/EventSystem.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Text.h"

namespace engine {
namespace {

// One focus for all fields; isFocused compares against it, so moving focus needs no flag in the
// fields.
Ref<InputField> focused;

// Counts the bytes that start a character, skipping continuation bytes of the form 10xxxxxx. "é"
// is C3 A9: C3 counts, A9 does not, giving 1.
std::size_t CharacterCount(const std::string& s) {
  std::size_t n = 0;
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

// Removes continuation bytes from the end until the byte that starts the character has gone too.
// An empty string is left alone.
void PopCharacter(std::string& s) {
  while (!s.empty()) {
    const auto c = static_cast<unsigned char>(s.back());
    s.pop_back();
    if ((c & 0xC0) != 0x80) break;
  }
}

}  // namespace

std::function<void(bool)> InputField::textInputSwitch;

void InputField::SetText(std::string text) {
  if (text == text_) return;
  SetTextWithoutNotify(std::move(text));
  onValueChanged.Invoke(text_);
}

void InputField::SetTextWithoutNotify(std::string text) {
  if (characterLimit > 0)
    while (CharacterCount(text) > static_cast<std::size_t>(characterLimit)) PopCharacter(text);
  text_ = std::move(text);
  Show();
}

bool InputField::isFocused() const {
  return focused.Get() == this;
}

InputField* InputField::Focused() {
  return focused.Get();
}

void InputField::ActivateInputField() {
  if (isFocused() || !IsInteractable()) return;
  // Must come before focused is replaced: the other field's deactivation returns at once if it no
  // longer has the focus, and its onDeselect would not run.
  if (InputField* other = focused.Get()) other->DeactivateInputField();
  focused = this;
  backgroundPress_ = EventSystem::onBackgroundPointerDown.Subscribe(
      this, [this](PointerEventData&) { DeactivateInputField(); });
  InputSystem::SetTextReceiver({ReceiveText, ReceiveKey});
  if (textInputSwitch) textInputSwitch(true);
  onSelect.Invoke(text_);
  Show();
}

void InputField::DeactivateInputField() {
  if (!isFocused()) return;
  // Released before the callbacks and Show, so they see an unfocused field and the caret
  // disappears.
  focused.Reset();
  backgroundPress_.Reset();
  InputSystem::SetTextReceiver({});
  if (textInputSwitch) textInputSwitch(false);
  onDeselect.Invoke(text_);
  Show();
}

void InputField::ReceiveText(const std::string& utf8) {
  InputField* f = focused.Get();
  if (!f) return;
  std::string next = f->text_ + utf8;
  // Input that would pass the limit is refused whole, unlike SetText, which trims: with limit 5
  // and 4 characters present, "ab" adds nothing.
  if (f->characterLimit > 0 && CharacterCount(next) > static_cast<std::size_t>(f->characterLimit)) return;
  f->SetText(std::move(next));
}

void InputField::ReceiveKey(const std::string& key) {
  InputField* f = focused.Get();
  if (!f) return;
  if (key == "backspace" && !f->text_.empty()) {
    std::string next = f->text_;
    PopCharacter(next);
    f->SetText(std::move(next));
  } else if (key == "return") {
    // The edit's end is reported before the focus is lost. Escape skips this event but keeps the
    // text as typed.
    f->onEndEdit.Invoke(f->text_);
    f->DeactivateInputField();
  } else if (key == "escape") {
    f->DeactivateInputField();
  }
}

void InputField::Show() {
  if (GameObject* p = placeholder.Get()) p->SetActive(text_.empty() && !isFocused());
  if (Text* t = textComponent.Get()) {
    // A caret that blinks twice a second while focused.
    const bool caret = isFocused() && std::fmod(Time::unscaledTime, 1.0) < 0.5;
    t->SetText(caret ? text_ + "|" : text_);
  }
}

void InputField::LateUpdate() {
  Selectable::LateUpdate();
  // Refreshed every frame so that the caret blinks without any typing.
  if (isFocused()) Show();
}

void InputField::OnDisable() {
  // Gives up the focus first, so a disabled field does not remain the text receiver.
  DeactivateInputField();
  Selectable::OnDisable();
}

void InputField::OnPointerClick(PointerEventData&) {
  ActivateInputField();
}

}  // namespace engine
