#pragma once
// The root of a theme: its tile templates and its reaction to a new star level (while enabled).
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace game {

class TileData;

class GamePlayThemes : public engine::Component {
 public:
  std::vector<TileData*> tileDatas;  // templates (inactive objects below the theme)

  // The first template of kind T (TileShort, TileLong, TileStart, TileWrong), or null.
  template <class T>
  T* GetTileData() const {
    for (TileData* t : tileDatas)
      if (auto* kind = dynamic_cast<T*>(t)) return kind;
    return nullptr;
  }

  virtual void OnStarChange(int star);
  // Makes the pictures the theme shows only later in the run, at a size no sprite has yet (when the
  // run starts, after the camera is aligned): a long tile's bar, which is empty until pressed, and
  // a theme's looks for its stars, so none is rasterised in a frame of play.
  virtual void PrepareLooks();

  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Subscription starChange_;
};

}  // namespace game
