/*
 * Keeps the profile list it was given and acts as the recycling view's data source: a reload makes
 * the view ask for the count, the heights and the cells.
 */
#include "screens/leaderboard/LeaderboardScrollView.h"

#include "player/FBProfile.h"
#include "screens/leaderboard/ItemLeaderboard.h"

namespace game {

void LeaderboardScrollView::ReloadData(std::shared_ptr<const IListProfileModel> items) {
  items_ = std::move(items);
  if (!scroller) return;
  // The source is set before the reload, which reads from it.
  scroller->SetDataSource(this);
  scroller->ReloadData();
}

int LeaderboardScrollView::GetNumberOfCells(engine::RecyclingListView&) {
  return items_ ? items_->Count() : 0;
}

float LeaderboardScrollView::GetCellViewSize(engine::RecyclingListView&, int) {
  return kCellHeight;
}

engine::RecyclingListCell* LeaderboardScrollView::GetCellView(engine::RecyclingListView& list, int index) {
  // The downcast holds only because cellTemplate returns ItemLeaderboard rows and they share this
  // reuse identifier.
  auto* cell = static_cast<ItemLeaderboard*>(
      list.DequeueCell(ItemLeaderboard::kReuseIdentifier, [this](engine::Transform* parent) {
        return static_cast<engine::RecyclingListCell*>(cellTemplate(parent));
      }));
  cell->ItemUpdate(items_ ? items_->GetModelAt(index) : nullptr, index);
  return cell;
}

}  // namespace game
