/*
 * Supplies a list of instruments to a recycling view. ReloadData stores the list, registers this
 * object as the source and reloads; the view then calls back for count, height and rows. A row's
 * select event redraws the active rows without a full reload.
 */
#include "screens/instruments/InstrumentScrollView.h"

#include "screens/instruments/ItemInstrument.h"

namespace game {

void InstrumentScrollView::ReloadData(std::vector<InstrumentInfo> list) {
  instrumentInfos = std::move(list);
  // Without a scroller the list is only kept.
  if (!scroller) return;
  scroller->SetDataSource(this);
  scroller->ReloadData();
}

void InstrumentScrollView::OnItemSelect(ItemInstrument*) {
  RefreshRows();
}

void InstrumentScrollView::RefreshRows() {
  if (scroller) scroller->RefreshActiveCellViews();
}

int InstrumentScrollView::GetNumberOfCells(engine::RecyclingListView&) {
  return static_cast<int>(instrumentInfos.size());
}

float InstrumentScrollView::GetCellViewSize(engine::RecyclingListView&, int) {
  return kRowHeight;
}

engine::RecyclingListCell* InstrumentScrollView::GetCellView(engine::RecyclingListView& list, int index) {
  // The cast is unchecked, so rowTemplate must build an ItemInstrument.
  auto* row =
      static_cast<ItemInstrument*>(list.DequeueCell("ItemInstrument", [this](engine::Transform* parent) {
        return static_cast<engine::RecyclingListCell*>(rowTemplate(parent));
      }));
  if (index >= 0 && index < static_cast<int>(instrumentInfos.size()))
    row->ItemUpdate(instrumentInfos[index], index);
  // Attached once, however often the row is recycled.
  selects_[row] = row->OnSelect.Subscribe(this, [this](ItemInstrument* item) { OnItemSelect(item); });
  return row;
}

}  // namespace game
