/*
 * Both directions finish synchronously, and an empty callback is accepted.
 */
#include "screens/SceneAnimation.h"

namespace game {

void SceneAnimation::Show(Callback callback) {
  if (callback) callback();
}

void SceneAnimation::Hide(Callback callback) {
  if (callback) callback();
}

}  // namespace game
