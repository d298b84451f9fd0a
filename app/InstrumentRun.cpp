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
  const auto loaded =
      std::count_if(clips.begin(), clips.end(), [](const auto& clip) { return clip != nullptr; });
  engine::RunReport::Root()["instrument"] = {{"id", id}, {"source", source}, {"clips", loaded}};
}

void InstrumentRun::ReportRows() {
  for (engine::GameObject* root : engine::SceneManager::ActiveScene().RootObjects()) {
    const auto* list = root->GetComponentInChildren<game::InstrumentScrollView>();
    if (!list || !list->scroller) continue;
    std::vector<const game::ItemInstrument*> rows;
    for (const engine::RecyclingListCell* cell : list->scroller->activeCells())
      if (const auto* row = dynamic_cast<const game::ItemInstrument*>(cell)) rows.push_back(row);
    std::sort(rows.begin(), rows.end(),
              [](const auto* a, const auto* b) { return a->dataIndex < b->dataIndex; });
    nlohmann::ordered_json section = nlohmann::ordered_json::array();
    for (const game::ItemInstrument* row : rows)
      section.push_back({{"id", row->instrumentInfo.id}, {"state", row->state()}});
    engine::RunReport::Root()["instrumentRows"] = section;
    return;
  }
}

}  // namespace app
