/*
 * Records a run as it is played and writes it out when it ends. Each scene load begins a new
 * take_, filled with the generator's state and the settings; input events are then added with
 * their song time, and Finish adds the song, digest and length before writing. taking_ guards the
 * whole path: it is set for a play scene that skipRun_ does not rule out and cleared once the run
 * is finished. ReplayRun supplies the scene, time and digest.
 */
#include "gameplay/replay/ReplayRecorder.h"

#include <ctime>
#include <filesystem>
#include <system_error>

#include "data/config/DevSwitches.h"
#include "data/records/SessionGameData.h"
#include "platform/core/Log.h"
#include "platform/core/RandomSource.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Screen.h"
#include "platform/storage/AppInfo.h"
#include "platform/storage/DiskFile.h"
#include "platform/storage/Settings.h"
#include "player/UserDataHelper.h"
#include "session/services/PlaySessionServices.h"
#include "shell/navigation/SceneConstant.h"
#include "shell/navigation/ScreenTransition.h"

namespace game {

// The observer captures this, so it must not outlive the recorder.
ReplayRecorder::~ReplayRecorder() {
  engine::InputSystem::SetObserver(nullptr);
}

void ReplayRecorder::Start() {
  run_.Listen([this](bool playScene) { OnSceneLoaded(playScene); }, nullptr);
  engine::InputSystem::SetObserver([this](const engine::InputScriptEvent& e) { OnInput(e); });
  // Raised as the change starts, while the play scene is still there.
  sceneChange_ = ScreenTransition::OnSceneChange.Subscribe(this, [this](const std::string& name) {
    // Finish needs the song time and digest, and ReplayRun clears both when the next scene loads.
    if (name == SceneConstant::Result) Finish();
  });
}

void ReplayRecorder::OnSceneLoaded(bool playScene) {
  // Drops whatever an unfinished run had gathered, so a restart does not carry old events over.
  take_ = ReplayFile();
  taking_ = playScene && !(skipRun_ && skipRun_());
  if (!taking_) return;
  // Read in the same scene-load callback in which ReplayPlayer restores it, so both runs draw from
  // the same point.
  take_.randomState = engine::RandomSource::State();
  take_.version = engine::AppInfo::Version();
  take_.autoplay = DevSwitches::On(DevSwitch::AutoPlay);
  if (const UserDataModel* record = UserDataHelper::CurrentRecord())
    take_.instrument = record->current_instrument;
  for (const std::string& key : ReplayFile::PlaySettingKeys())
    if (engine::Settings::HasKey(key)) take_.playSettings.emplace_back(key, engine::Settings::GetInt(key));
  if (const PlaySessionServices* session = PlaySessionServices::current) {
    take_.firstTime = session->IsFirstTime();
    const UserDataModel* record = UserDataHelper::CurrentRecord();
    // Stores what the run could use, not what the player owns: with 2 revives on record but none
    // allowed, 0 is kept, and ReplaySession then answers that there is none.
    take_.freeRevives = session->CanUseFreeRevive() && record ? record->total_free_revive : 0;
  }
  take_.screenWidth = engine::Screen::width;
  take_.screenHeight = engine::Screen::height;
}

void ReplayRecorder::OnInput(const engine::InputScriptEvent& e) {
  if (!taking_ || !run_.InScene()) return;
  const std::optional<double> t = run_.SongTime();
  if (!t) return;  // loading: nothing to play yet
  engine::InputScriptEvent kept = e;
  // The event's own time is replaced by song time, the clock ReplayPlayer pumps the script with.
  kept.t = *t;
  take_.events.push_back(std::move(kept));
}

void ReplayRecorder::Finish() {
  const std::optional<double> length = run_.SongTime();
  if (!taking_ || !run_.InScene() || !length) return;
  // Cleared before the checks below, so a second Finish for the same run does nothing.
  taking_ = false;
  PlaySessionServices* session = PlaySessionServices::current;
  const SessionGameData* data = session ? session->Session() : nullptr;
  // Without a song or a digest the replay could not be matched to its notes; last_ and lastPath_
  // keep the previous run's values.
  if (!data || !data->song || run_.noteHash().empty()) return;
  take_.songId = data->song->id;
  take_.songName = data->song->songName.value_or("");
  take_.noteHash = run_.noteHash();
  take_.length = *length;
  // Set before the write, so the replay stays available in memory even if the disk refuses it;
  // lastPath_ is then empty.
  last_ = take_;
  lastPath_ = FreePath(take_.songId);
  if (engine::IoResult written = engine::DiskFile::WriteAtomically(lastPath_, take_.ToText()); !written) {
    engine::Log::Error("The run's replay cannot be written: " + written.error);
    lastPath_.clear();
    return;
  }
  engine::Log::Info("Replay written to " + lastPath_);
}

// For song 7, numbered names give 7-1.json, then 7-2.json. Otherwise the local time follows the
// id, and a second run within the same second gets "-1" after it.
std::string ReplayRecorder::FreePath(int songId) const {
  const std::filesystem::path folder = std::filesystem::path(engine::AppInfo::DataFolder()) / "replays";
  std::string stem = std::to_string(songId) + "-";
  if (!numberedNames_) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    stem += stamp;
    std::error_code error;
    if (!std::filesystem::exists(folder / (stem + ".json"), error))
      return (folder / (stem + ".json")).string();
    stem += "-";
  }
  for (int n = 1;; ++n) {
    const std::filesystem::path path = folder / (stem + std::to_string(n) + ".json");
    std::error_code error;
    // exists returns false on an error too, so the loop ends and the write reports the trouble.
    if (!std::filesystem::exists(path, error)) return path.string();
  }
}

}  // namespace game
