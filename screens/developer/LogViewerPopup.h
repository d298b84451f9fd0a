#pragma once
// The log viewer ("LogViewer"): the last 2,000 lines of the log in a scrolling list, each in its
// level's colour, newest at the bottom; a filter by lowest level and by text, pause (the list
// stands still to be read; the ring keeps collecting) and "copy all". It takes new lines from
// the log ring once a frame while open, on the main thread.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/LogRing.h"
#include "platform/core/Object.h"
#include "platform/ui/RecyclingListView.h"
#include "screens/developer/LogHistory.h"
#include "shell/navigation/Controller.h"

namespace engine {
class GameObject;
class Image;
class InputField;
class Text;
}  // namespace engine

namespace game {

class LogViewerPopup : public Controller, public engine::IRecyclingListDataSource {
 public:
  engine::Ref<engine::RecyclingListView> list;
  engine::Ref<engine::InputField> textFilter;
  engine::Ref<engine::Text> count;                    // "shown of kept"
  engine::Ref<engine::GameObject> pauseLabel;         // shown while running
  engine::Ref<engine::GameObject> resumeLabel;        // shown while paused
  std::vector<engine::Ref<engine::Image>> levelTabs;  // All, Info, Warnings, Errors

  // Registers the popup's template under "Popups/LogViewer".
  static void Register();

  const LogHistory& history() const { return history_; }
  const std::vector<const engine::LogLine*>& shown() const { return shown_; }
  bool paused() const { return paused_; }

  void SetMinimumLevel(engine::LogLevel level);
  void SetTextFilter(const std::string& text);
  void TogglePause();
  void CopyAll();

  int GetNumberOfCells(engine::RecyclingListView& list) override;
  float GetCellViewSize(engine::RecyclingListView& list, int index) override;
  engine::RecyclingListCell* GetCellView(engine::RecyclingListView& list, int index) override;

  void OnActived(const std::any& data) override;
  void Update() override;

 private:
  void Refilter();

  LogHistory history_{engine::LogRing::Shared()};
  LogHistory::Filter filter_;
  std::vector<const engine::LogLine*> shown_;
  bool paused_ = false;
};

}  // namespace game
