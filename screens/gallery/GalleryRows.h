#pragma once
// The gallery's thousand-row list: row i reads "Row i" with a zebra stripe.
#include "platform/ui/RecyclingListView.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class GalleryRow : public engine::RecyclingListCell {
 public:
  engine::Ref<engine::Image> background;
  engine::Ref<engine::Text> label;
  void RefreshCellView() override;
};

class GalleryRows : public engine::Component, public engine::IRecyclingListDataSource {
 public:
  static constexpr int kRows = 1000;
  int GetNumberOfCells(engine::RecyclingListView& list) override;
  float GetCellViewSize(engine::RecyclingListView& list, int index) override;
  engine::RecyclingListCell* GetCellView(engine::RecyclingListView& list, int index) override;
};

}  // namespace game
