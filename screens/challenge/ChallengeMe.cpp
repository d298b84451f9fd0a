/*
 * Writes the player's own rank, counted from 1, and the name with the score onto two labels,
 * skipping a missing label.
 */
#include "screens/challenge/ChallengeMe.h"

#include "platform/ui/Text.h"
#include "screens/challenge/ItemChallenge.h"

namespace game {

void ChallengeMe::InitMe(int index, const std::string& name, std::int32_t score) {
  if (rank) rank->SetText(std::to_string(index + 1));
  if (nameAndScore) nameAndScore->SetText(ItemChallenge::OneLine(name) + ": " + std::to_string(score));
}

}  // namespace game
