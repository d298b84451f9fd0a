/*
 * Sorts key numbers into black and white, names the C keys, and runs one key's press: the colour
 * changes and the callback fires on pointer down, then Update counts the light down.
 */
#include "screens/audiotest/PianoKey.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Image.h"

namespace game {

bool PianoKey::IsBlack(int key) {
  switch (key % 12) {
    case 1:
    case 3:
    case 6:
    case 8:
    case 10:
      return true;
    default:
      return false;
  }
}

// Returns an empty string, not null, for the rest, so callers may read the first character.
const char* PianoKey::NoteName(int key) {
  static const char* const kNames[] = {"C-1", "C0", "C1", "C2", "C3", "C4", "C5", "C6", "C7", "C8"};
  return key % 12 == 0 && key / 12 < 10 ? kNames[key / 12] : "";
}

void PianoKey::OnPointerDown(engine::PointerEventData&) {
  // A press while still lit restarts the full time.
  litFor_ = kLitSeconds;
  if (auto* image = GetComponent<engine::Image>()) image->color = litColor;
  if (onPressed) onPressed(key);
}

void PianoKey::Update() {
  if (litFor_ <= 0.0f) return;
  litFor_ -= engine::Time::deltaTime;
  if (litFor_ <= 0.0f)
    if (auto* image = GetComponent<engine::Image>()) image->color = restColor;
}

}  // namespace game
