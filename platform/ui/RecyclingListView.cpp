/*
 * Shows a long vertical list with cells for just the visible rows. ReloadData asks the data source
 * for the sizes and stores the position of every row; UpdateVisibleCells then compares the scroll
 * position with them, pools the cells that left and requests those that came in. A data source
 * gets its cells through DequeueCell, which prefers a pooled one. LateUpdate repeats the check so
 * that scrolling is followed.
 */
#include "platform/ui/RecyclingListView.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"

namespace engine {

ScrollRect* RecyclingListView::scrollRect() const {
  return GetComponent<ScrollRect>();
}

void RecyclingListView::Awake() {
  if (ScrollRect* s = scrollRect())
    if (RectTransform* c = s->content.Get()) {
      c->anchorMin = {0.0f, 1.0f};
      c->anchorMax = {1.0f, 1.0f};
      c->pivot = {0.5f, 1.0f};
    }
}

void RecyclingListView::LayoutContent() {
  ScrollRect* s = scrollRect();
  RectTransform* c = s ? s->content.Get() : nullptr;
  if (!c) return;
  // With top anchors and a top pivot, the content's y equals the distance scrolled, which
  // UpdateVisibleCells and ScrollToIndex rely on.
  c->anchorMin = {0.0f, 1.0f};
  c->anchorMax = {1.0f, 1.0f};
  c->pivot = {0.5f, 1.0f};
  c->sizeDelta = {0.0f, contentHeight_};
}

// Leaves active_ alone: the caller must take the cell out of it, or it would be in both lists.
void RecyclingListView::Recycle(RecyclingListCell* cell) {
  cell->gameObject()->SetActive(false);
  cell->dataIndex = -1;
  pool_.push_back(cell);
}

void RecyclingListView::ReloadData(float scrollPosition) {
  for (RecyclingListCell* cell : active_) Recycle(cell);
  active_.clear();
  // A range that UpdateVisibleCells cannot compute, even for an empty list (0, -1), so its early
  // return does not skip the rebuild.
  firstVisible_ = -1;
  lastVisible_ = -2;
  offsets_.clear();
  sizes_.clear();
  const int count = dataSource_ ? std::max(0, dataSource_->GetNumberOfCells(*this)) : 0;
  float y = paddingTop;
  // With top padding 10, spacing 5 and two rows of 50, the offsets are 10 and 65, and the height
  // is 115 plus the bottom padding. The last row adds no spacing.
  for (int i = 0; i < count; ++i) {
    const float size = std::max(0.0f, dataSource_->GetCellViewSize(*this, i));
    offsets_.push_back(y);
    sizes_.push_back(size);
    y += size + (i + 1 < count ? spacing : 0.0f);
  }
  contentHeight_ = y + paddingBottom;
  // The new height must be in place before the normalized position is set, since that position is
  // a fraction of the scrollable height.
  LayoutContent();
  if (ScrollRect* s = scrollRect()) {
    s->StopMovement();
    s->SetVerticalNormalizedPosition(scrollPosition);
  }
  UpdateVisibleCells();
}

void RecyclingListView::RefreshActiveCellViews() {
  for (RecyclingListCell* cell : active_) cell->RefreshCellView();
}

// The pooled cell is reactivated and removed from the pool, still holding its earlier contents, so
// the caller must fill it again. A new cell is created under the content and tagged for later
// reuse; without a create function the result is null.
RecyclingListCell* RecyclingListView::DequeueCell(
    const std::string& reuseIdentifier, const std::function<RecyclingListCell*(Transform*)>& create) {
  for (auto it = pool_.begin(); it != pool_.end(); ++it)
    if ((*it)->reuseIdentifier == reuseIdentifier) {
      RecyclingListCell* cell = *it;
      pool_.erase(it);
      cell->gameObject()->SetActive(true);
      return cell;
    }
  ScrollRect* s = scrollRect();
  RectTransform* c = s ? s->content.Get() : nullptr;
  RecyclingListCell* cell = create ? create(c ? &c->transform() : &transform()) : nullptr;
  if (cell) cell->reuseIdentifier = reuseIdentifier;
  return cell;
}

void RecyclingListView::ScrollToIndex(int index) {
  ScrollRect* s = scrollRect();
  RectTransform* c = s ? s->content.Get() : nullptr;
  if (!c || index < 0 || index >= numberOfCells()) return;
  RectTransform* view = s->viewport.Get() ? s->viewport.Get() : GetComponent<RectTransform>();
  const float viewHeight = view ? view->size().y : 0.0f;
  const float maxScroll = std::max(0.0f, contentHeight_ - viewHeight);
  s->StopMovement();
  // Limited so that the view does not run past the end: for offset 1000, content 1200 and view
  // 400, the position is 800.
  c->SetAnchoredPosition({c->anchoredPosition().x, std::min(offsets_[index], maxScroll)});
  UpdateVisibleCells();
}

void RecyclingListView::UpdateVisibleCells() {
  ScrollRect* s = scrollRect();
  RectTransform* c = s ? s->content.Get() : nullptr;
  if (!c || !dataSource_) return;
  RectTransform* view = s->viewport.Get() ? s->viewport.Get() : GetComponent<RectTransform>();
  const float viewHeight = view ? view->size().y : 0.0f;
  // The content is anchored to the top: its y is how far it has been scrolled up.
  const float top = c->anchoredPosition().y, bottom = top + viewHeight;
  // Finds the last row starting at or above the top edge. With offsets 10, 65 and 120, top 70 and
  // a view of 40, first is 1, and last stays 1 because 120 is not below 110. In the top padding
  // the result is -1, raised to 0.
  const auto firstIt = std::upper_bound(offsets_.begin(), offsets_.end(), top);
  int first = static_cast<int>(firstIt - offsets_.begin()) - 1;
  first = std::max(first, 0);
  int last = first;
  while (last + 1 < numberOfCells() && offsets_[last + 1] < bottom) ++last;
  if (numberOfCells() == 0) {
    first = 0;
    last = -1;
  }
  if (first == firstVisible_ && last == lastVisible_) return;
  // Leaving cells are pooled before new ones are requested, so they can be reused at once. The
  // last cell fills the gap and i stays put, so that the moved cell is checked too.
  for (std::size_t i = 0; i < active_.size();) {
    RecyclingListCell* cell = active_[i];
    if (cell->dataIndex < first || cell->dataIndex > last) {
      Recycle(cell);
      active_[i] = active_.back();
      active_.pop_back();
    } else {
      ++i;
    }
  }
  for (int index = first; index <= last; ++index) {
    const bool shown =
        std::any_of(active_.begin(), active_.end(), [&](auto* cell) { return cell->dataIndex == index; });
    if (shown) continue;
    RecyclingListCell* cell = dataSource_->GetCellView(*this, index);
    // A null cell leaves its row empty; it is asked for again once the visible range changes.
    if (!cell) continue;
    cell->dataIndex = index;
    if (RectTransform* rt = cell->GetComponent<RectTransform>()) {
      if (rt->transform().parent() != &c->transform()) rt->transform().SetParent(&c->transform(), false);
      rt->anchorMin = {0.0f, 1.0f};
      rt->anchorMax = {1.0f, 1.0f};
      rt->pivot = {0.5f, 1.0f};
      // Width comes from the anchors, so its delta is 0. The offset is negated because y points
      // upwards while rows run down.
      rt->sizeDelta = {0.0f, sizes_[index]};
      rt->SetAnchoredPosition({0.0f, -offsets_[index]});
    }
    active_.push_back(cell);
  }
  firstVisible_ = first;
  lastVisible_ = last;
}

void RecyclingListView::LateUpdate() {
  UpdateVisibleCells();
}

}  // namespace engine
