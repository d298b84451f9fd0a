/*
 * Joins the library's progress and result events into one entry per import. Both handlers go
 * through Of, which finds the open entry of a path or starts one, so a file refused before any
 * progress is listed too.
 */
#include "app/ImportTimes.h"

#include <nlohmann/json.hpp>

#include "platform/core/RunReport.h"
#include "platform/core/Time.h"
#include "songs/mysongs/MySongLibrary.h"

namespace app {

void ImportTimes::Start() {
  progress_ = game::MySongLibrary::OnImportProgress.Subscribe(
      this, [this](const std::string& path, std::size_t index, std::size_t count, float) {
        Entry& entry = Of(path);
        entry.index = index;
        entry.count = count;
      });
  imported_ = game::MySongLibrary::OnImported.Subscribe(this, [this](const game::MySongResult& result) {
    Entry& entry = Of(result.path);
    entry.endedAt = engine::Time::time;
    if (result.song)
      entry.song = result.song->id;
    else
      entry.refused = result.error;
  });
}

// The reference is good only until entries_ grows again, so callers fill it in at once and do not
// keep it.
ImportTimes::Entry& ImportTimes::Of(const std::string& path) {
  // The same file dropped again is a new import once the last one has ended.
  for (Entry& entry : entries_)
    if (entry.path == path && !entry.endedAt) return entry;
  Entry& entry = entries_.emplace_back();
  entry.path = path;
  entry.startedAt = engine::Time::time;
  return entry;
}

void ImportTimes::WriteReport() const {
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const Entry& entry : entries_) {
    nlohmann::ordered_json row{{"path", entry.path}, {"startedAt", entry.startedAt}};
    if (entry.endedAt) row["endedAt"] = *entry.endedAt;
    if (entry.song) row["song"] = *entry.song;
    if (!entry.refused.empty()) row["refused"] = entry.refused;
    // The index counts from 0, so the first of three files is written as [1, 3].
    if (entry.count) row["of"] = {entry.index + 1, entry.count};
    list.push_back(std::move(row));
  }
  engine::RunReport::Root()["imports"] = std::move(list);
}

}  // namespace app
