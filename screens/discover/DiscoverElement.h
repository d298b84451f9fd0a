#pragma once
// One element of a discover strip or row: a song, an artist or a genre card. Its button calls
// OnElementClick; Init fills it with an item of its own kind (other kinds are ignored).
#include "platform/core/Component.h"
#include "screens/discover/IDataDiscover.h"

namespace engine {
class Button;
}  // namespace engine

namespace game {

class DiscoverElement : public engine::Component {
 public:
  engine::Button* myButton = nullptr;

  virtual void Init(const IDataDiscover& data) = 0;
  virtual void OnElementClick() = 0;

  void Start() override;
};

}  // namespace game
