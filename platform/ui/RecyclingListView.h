#pragma once
// A vertical list of any number of rows that keeps only the visible rows as objects: a data source
// gives the row count, each row's height and each row's view; rows scrolled out of sight go back
// to a pool by reuse identifier and come out again for the rows scrolled into sight.
// Needs a ScrollRect on the same object; its content is laid out here (anchored to the top).
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {

class RecyclingListView;
class ScrollRect;
class Transform;

// A row's view; derive from it to show a row. RefreshCellView redraws it from its stored data.
class RecyclingListCell : public Component {
 public:
  int dataIndex = -1;
  std::string reuseIdentifier;
  virtual void RefreshCellView() {}
};

class IRecyclingListDataSource {
 public:
  virtual ~IRecyclingListDataSource() = default;
  virtual int GetNumberOfCells(RecyclingListView& list) = 0;
  virtual float GetCellViewSize(RecyclingListView& list, int index) = 0;  // canvas units
  // The row's view, usually from list.DequeueCell(...), filled in for this row.
  virtual RecyclingListCell* GetCellView(RecyclingListView& list, int index) = 0;
};

class RecyclingListView : public Component {
 public:
  float spacing = 0.0f;
  float paddingTop = 0.0f;
  float paddingBottom = 0.0f;

  // The source must outlive the list's use of it (usually a component on the same object).
  void SetDataSource(IRecyclingListDataSource* source) { dataSource_ = source; }
  IRecyclingListDataSource* dataSource() const { return dataSource_; }
  // Forgets every row and asks the data source again; scrollPosition 1 is the top, 0 the bottom.
  void ReloadData(float scrollPosition = 1.0f);
  // Lets each visible row redraw itself from its stored data.
  void RefreshActiveCellViews();
  // A pooled row with that identifier, or a new one from `create` (parented to the content).
  RecyclingListCell* DequeueCell(const std::string& reuseIdentifier,
                                 const std::function<RecyclingListCell*(Transform* parent)>& create);
  void ScrollToIndex(int index);

  int numberOfCells() const { return static_cast<int>(offsets_.size()); }
  const std::vector<RecyclingListCell*>& activeCells() const { return active_; }
  ScrollRect* scrollRect() const;

  void Awake() override;
  void LateUpdate() override;

 private:
  void UpdateVisibleCells();
  void Recycle(RecyclingListCell* cell);
  void LayoutContent();

  IRecyclingListDataSource* dataSource_ = nullptr;
  std::vector<float> offsets_;  // top of each row from the content's top
  std::vector<float> sizes_;
  float contentHeight_ = 0.0f;
  std::vector<RecyclingListCell*> active_;  // visible rows (owned by the content)
  std::vector<RecyclingListCell*> pool_;    // inactive rows waiting for reuse
  int firstVisible_ = -1, lastVisible_ = -2;
};

}  // namespace engine
