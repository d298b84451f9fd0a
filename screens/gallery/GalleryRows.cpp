/*
 * Feeds a recycling list with numbered rows. GetCellView takes a cell from the list, gives it its
 * index and has it repaint itself. No data is stored for the rows, so text, stripe and height
 * follow from the index alone.
 */
#include "screens/gallery/GalleryRows.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"

namespace game {

void GalleryRow::RefreshCellView() {
  // The label counts from 1, so index 7 reads "Row 8" and carries the bold and italic sample.
  if (engine::Text* t = label.Get())
    t->SetText("Row " + std::to_string(dataIndex + 1) +
               (dataIndex % 7 == 0 ? "  <b>bold</b> <i>italic</i>" : ""));
  if (engine::Image* b = background.Get())
    b->color = dataIndex % 2 == 0 ? engine::Color::FromRgb(0xf1f3f8) : engine::Color::FromRgb(0xe2e6ef);
}

int GalleryRows::GetNumberOfCells(engine::RecyclingListView&) {
  return kRows;
}

float GalleryRows::GetCellViewSize(engine::RecyclingListView&, int index) {
  // Indexes 0, 5, 10 and so on are 130 high, the rest 100, so the list has to lay out mixed
  // heights.
  return index % 5 == 0 ? 130.0f : 100.0f;
}

engine::RecyclingListCell* GalleryRows::GetCellView(engine::RecyclingListView& list, int index) {
  auto* row = static_cast<GalleryRow*>(list.DequeueCell("row", [](engine::Transform* parent) {
    engine::Image* bg = engine::UIFactory::CreateImage("Row", parent);
    auto* cell = bg->gameObject()->AddComponent<GalleryRow>();
    cell->background = bg;
    engine::Text* t =
        engine::UIFactory::CreateText("Label", &bg->transform(), "", 40.0f, engine::Color::FromRgb(0x1b1f2a),
                                      engine::TextAnchor::MiddleLeft);
    t->rectTransform()->Stretch(40, 0, 40, 0);
    cell->label = t;
    return cell;
  }));
  // A reused row still carries its former index, so both steps run for new and old rows alike.
  row->dataIndex = index;
  row->RefreshCellView();
  return row;
}

}  // namespace game
