/*
 * Serves the challenge entries to the recycling list as its data source: ReloadData keeps a copy
 * and starts the reload, and rows are filled from that copy on request.
 */
#include "screens/challenge/ChallengeScrollView.h"

#include "screens/challenge/ItemChallenge.h"

namespace game {

void ChallengeScrollView::ReloadData(const std::vector<ChallengeItemModel>& items) {
  challengeItems = items;
  if (!scroller) return;
  scroller->SetDataSource(this);
  scroller->ReloadData(1.0f);
}

int ChallengeScrollView::GetNumberOfCells(engine::RecyclingListView&) {
  return static_cast<int>(challengeItems.size());
}

float ChallengeScrollView::GetCellViewSize(engine::RecyclingListView&, int) {
  return kRowHeight;
}

engine::RecyclingListCell* ChallengeScrollView::GetCellView(engine::RecyclingListView& list, int index) {
  // The cast relies on cells under this identifier coming from cellTemplate, which returns
  // ItemChallenge.
  auto* cell = static_cast<ItemChallenge*>(list.DequeueCell(
      ItemChallenge::kReuseIdentifier,
      [this](engine::Transform* parent) -> engine::RecyclingListCell* { return cellTemplate(parent); }));
  // An index out of range passes null, which leaves the row's texts untouched.
  const bool inList = index >= 0 && index < static_cast<int>(challengeItems.size());
  cell->ItemUpdate(inList ? &challengeItems[static_cast<std::size_t>(index)] : nullptr, index);
  return cell;
}

}  // namespace game
