#pragma once
// The instruments list: one 245-high row per instrument of instrumentInfos, from recycled
// ItemInstrument rows; a row whose selection took effect redraws every visible row.
#include <functional>
#include <map>
#include <vector>

#include "data/config/InstrumentInfo.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/ui/RecyclingListView.h"

namespace engine {
class Transform;
}  // namespace engine

namespace game {

class ItemInstrument;

class InstrumentScrollView : public engine::Component, public engine::IRecyclingListDataSource {
 public:
  using RowTemplate = std::function<ItemInstrument*(engine::Transform* parent)>;
  static constexpr float kRowHeight = 245.0f;

  engine::RecyclingListView* scroller = nullptr;
  RowTemplate rowTemplate;
  std::vector<InstrumentInfo> instrumentInfos;

  void ReloadData(std::vector<InstrumentInfo> list);
  void OnItemSelect(ItemInstrument* item);
  // Lets every visible row redraw itself.
  void RefreshRows();

  int GetNumberOfCells(engine::RecyclingListView& list) override;
  float GetCellViewSize(engine::RecyclingListView& list, int index) override;
  engine::RecyclingListCell* GetCellView(engine::RecyclingListView& list, int index) override;

 private:
  std::map<const ItemInstrument*, engine::Subscription> selects_;  // each row's OnSelect, once
};

}  // namespace game
