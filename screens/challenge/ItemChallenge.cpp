/*
 * Fills one list row from an entry and flattens text that players typed.
 */
#include "screens/challenge/ItemChallenge.h"

#include <string>

#include "platform/ui/Text.h"
#include "session/online/ChallengeModels.h"

namespace game {

void ItemChallenge::ItemUpdate(const ChallengeItemModel* itemModel, int index) {
  if (!itemModel) return;
  dataIndex = index;
  if (rank) rank->SetText(std::to_string(index + 1));
  if (name) name->SetText(OneLine(itemModel->name));
  if (sub) sub->SetText(OneLine(itemModel->sub));
  if (score) score->SetText(std::to_string(itemModel->score));
}

std::string ItemChallenge::OneLine(std::string text) {
  // The unsigned cast keeps UTF-8 bytes from 0x80 up; as signed char they would be negative and
  // turn into blanks.
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
  return text;
}

}  // namespace game
