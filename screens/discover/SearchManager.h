#pragma once
// The search results panel: rows of three artists, then song rows, or the empty message when
// nothing matched or nothing was typed. Showing results opens the panel if it is hidden; visible
// rows are redrawn on profile changes while it is shown.
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/ui/RecyclingListView.h"
#include "screens/discover/DiscoverManager.h"
#include "screens/discover/IDataDiscover.h"
#include "screens/discover/ThreeArtistOnExtend.h"
#include "screens/songlist/ItemSongGUI.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace game {

class SearchManager : public DiscoverManager, public engine::IRecyclingListDataSource {
 public:
  engine::RecyclingListView* scroller = nullptr;
  ItemSongGUI::Template songTemplate;
  ThreeArtistOnExtend::Template threeArtistTemplate;
  engine::Ref<engine::GameObject> emptyMessage;
  std::vector<IDataDiscover> _data;

  void ShowData(std::vector<IDataDiscover> list);
  void ShowEmpty() { ShowData({}); }

  int GetNumberOfCells(engine::RecyclingListView& list) override;
  float GetCellViewSize(engine::RecyclingListView& list, int index) override;
  engine::RecyclingListCell* GetCellView(engine::RecyclingListView& list, int index) override;

  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Subscription profile_;
};

}  // namespace game
