#pragma once
// The line above the list that shows this device's own entry: its rank, then its name and score.
#include <cstdint>
#include <string>

#include "platform/core/Component.h"

namespace engine {
class Text;
}  // namespace engine

namespace game {

class ChallengeMe : public engine::Component {
 public:
  engine::Text* rank = nullptr;
  engine::Text* nameAndScore = nullptr;

  // Rank index + 1; "name: score".
  void InitMe(int index, const std::string& name, std::int32_t score);
};

}  // namespace game
