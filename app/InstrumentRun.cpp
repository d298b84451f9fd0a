/*
 * Collects what the run report says about instruments: the one selected at start, and the rows
 * seen on the instruments screen. SampleRows has to run frame by frame, because a recycling list
 * only offers its active cells; what it gathers in rows_ outlasts the screen, and ReportRows
 * writes it at the end.
 */
#include "app/InstrumentRun.h"

#include <algorithm>

#include "data/storage/FileHelper.h"
#include "platform/core/GameObject.h"
#include "platform/core/RunReport.h"
#include "platform/core/Scene.h"
#include "screens/instruments/InstrumentChoice.h"
#include "screens/instruments/InstrumentScrollView.h"
#include "screens/instruments/InstrumentsScreen.h"
#include "screens/instruments/ItemInstrument.h"
#include "shell/navigation/SceneConstant.h"
#include "songs/samples/SamplePackFolder.h"

namespace app {

std::optional<game::InstrumentInfo> InstrumentRun::Find(const std::vector<game::InstrumentInfo>& configured,
                                                        const std::string& id) {
  for (const game::InstrumentInfo& info : game::InstrumentsScreen::WithPiano(configured))
    if (info.id == id) return info;
  return std::nullopt;
}

std::string InstrumentRun::SourceOf(const std::string& id) {
  if (id == game::InstrumentChoice::kPiano) return "built-in";
  return game::FileHelper::ExistsDiretory(game::SamplePackFolder::RelativePath(id)) ? "device" : "download";
}

void InstrumentRun::Report(const std::string& id, const std::string& source,
                           const std::vector<engine::AudioClipPtr>& clips) {
  // Empty slots are not counted: 88 clips of which 3 are null are reported as 85.
  const auto loaded =
      std::count_if(clips.begin(), clips.end(), [](const auto& clip) { return clip != nullptr; });
  engine::RunReport::Root()["instrument"] = {{"id", id}, {"source", source}, {"clips", loaded}};
}

void InstrumentRun::SampleRows() {
  if (engine::SceneManager::ActiveScene().name() != game::SceneConstant::Instruments) return;
  for (engine::GameObject* root : engine::SceneManager::ActiveScene().RootObjects()) {
    const auto* list = root->GetComponentInChildren<game::InstrumentScrollView>();
    if (!list || !list->scroller) continue;
    for (const engine::RecyclingListCell* cell : list->scroller->activeCells()) {
      const auto* item = dynamic_cast<const game::ItemInstrument*>(cell);
      if (!item) continue;
      // Matched by instrument id and not by cell, since a recycled cell shows another instrument
      // after scrolling.
      auto row = std::find_if(rows_.begin(), rows_.end(),
                              [&](const Row& r) { return r.id == item->instrumentInfo.id; });
      if (row == rows_.end()) row = rows_.insert(rows_.end(), Row{item->instrumentInfo.id, item->index, {}});
      // A state is added only when it differs from the last one: A, A, B, B, A over five frames is
      // kept as A, B, A.
      if (row->seen.empty() || row->seen.back() != item->state()) row->seen.push_back(item->state());
    }
    return;
  }
}

void InstrumentRun::ReportRows() const {
  if (rows_.empty()) return;
  std::vector<Row> rows = rows_;
  // rows_ is in the order the rows were first seen, which depends on scrolling, so a copy is
  // sorted into list order.
  std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.index < b.index; });
  nlohmann::ordered_json section = nlohmann::ordered_json::array();
  // back() is valid because SampleRows adds a first state in the same pass that adds the row.
  for (const Row& row : rows)
    section.push_back({{"id", row.id}, {"state", row.seen.back()}, {"seen", row.seen}});
  engine::RunReport::Root()["instrumentRows"] = section;
}

}  // namespace app
