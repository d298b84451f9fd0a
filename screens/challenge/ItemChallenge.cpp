#include "screens/challenge/ItemChallenge.h"

#include <string>

#include "platform/ui/Text.h"
#include "session/online/ChallengeModels.h"

namespace game {

void ItemChallenge::ItemUpdate(const ChallengeItemModel* itemModel, int index) {
  if (!itemModel) return;
  dataIndex = index;
  if (rank) rank->SetText(std::to_string(index + 1));
  if (name) name->SetText(itemModel->name);
  if (sub) sub->SetText(itemModel->sub);
  if (score) score->SetText(std::to_string(itemModel->score));
}

}  // namespace game
