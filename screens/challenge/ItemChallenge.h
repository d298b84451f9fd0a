#pragma once
// One row of the challenge list: rank, name, message and score.
#include <string>

#include "platform/ui/RecyclingListView.h"

namespace engine {
class Text;
}  // namespace engine

namespace game {

struct ChallengeItemModel;

class ItemChallenge : public engine::RecyclingListCell {
 public:
  static constexpr const char* kReuseIdentifier = "ItemChallenge";

  engine::Text* rank = nullptr;
  engine::Text* name = nullptr;
  engine::Text* sub = nullptr;
  engine::Text* score = nullptr;

  // Nothing without an entry; the rank shown is index + 1.
  void ItemUpdate(const ChallengeItemModel* itemModel, int index);
  // Another player's words as one line: tabs, line breaks and other control characters become blanks.
  static std::string OneLine(std::string text);
};

}  // namespace game
