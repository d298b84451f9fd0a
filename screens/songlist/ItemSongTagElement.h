#pragma once
// The tag badges of a song cell: the row whose name is the song's tag (letter case ignored) shows.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace game {

struct ItemSongTagElementModel {
  std::string tagName;
  engine::Ref<engine::GameObject> go;
};

class ItemSongTagElement : public engine::Component {
 public:
  std::vector<ItemSongTagElementModel> tags;

  // Shows exactly the rows named like the tag; a song without a tag shows none.
  void UpdateTag(const std::string& tagName);
  // Ordinal comparison, ignoring letter case.
  static bool Matches(std::string_view rowName, std::string_view tagName);
};

}  // namespace game
