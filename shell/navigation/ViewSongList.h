#pragma once
// The song-list panel of the ViewManager: where its rows go and the row template.
#include "platform/core/Object.h"
#include "shell/navigation/ViewElement.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class ViewSongList : public ViewElement {
 public:
  engine::Ref<engine::GameObject> content;
  engine::Ref<engine::GameObject> songItem;
  engine::Ref<engine::GameObject> songIncontent;
};

}  // namespace game
