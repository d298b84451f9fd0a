#pragma once
// One track of the tile track popup's list: its number and name, its notes and the tiles it gives
// (level and fastest rate) or why it gives none, and a mark on the track the tiles come from now.
// A track that can carry tiles is a button; the others are shown dimmed.
#include <cstddef>
#include <functional>

#include "platform/ui/RecyclingListView.h"
#include "songs/mysongs/MySongImport.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

class TileTrackRow : public engine::RecyclingListCell {
 public:
  static constexpr const char* kReuseIdentifier = "TileTrackRow";
  static constexpr float kHeight = 150.0f;

  engine::Image* card = nullptr;
  engine::Text* name = nullptr;
  engine::Text* detail = nullptr;
  engine::GameObject* chosenMark = nullptr;
  engine::Button* button = nullptr;
  std::function<void(std::size_t number)> onChoose;

  // Builds a row `width` wide under `parent` (the list's content).
  static TileTrackRow* Build(engine::Transform* parent, float width);
  void Show(const TileTrackOption& option, bool current);
  // The row's second line, for people.
  static std::string Detail(const TileTrackOption& option);

 private:
  std::size_t number_ = 0;
};

}  // namespace game
