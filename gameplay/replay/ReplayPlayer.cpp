#include "gameplay/replay/ReplayPlayer.h"

#include "data/config/DevSwitches.h"
#include "platform/core/Log.h"
#include "platform/core/RandomSource.h"
#include "platform/render/Screen.h"
#include "platform/storage/AppInfo.h"

namespace game {
namespace {

// A run that goes on this long past its replay's end is no longer the replayed run (it waits on a
// pause or continue screen the replay never left): 10 s is longer than any screen's own timer.
constexpr double kOverrunSeconds = 10.0;

}  // namespace

std::string ReplayPlayer::Mismatch(const ReplayFile& replay) {
  const std::string version = engine::AppInfo::Version();
  if (replay.version != version)
    return "the replay was made by version " + replay.version + " of the game, this is version " + version +
           ": it would not play the same";
  return {};
}

void ReplayPlayer::Play(const ReplayFile& replay, bool charges,
                        std::function<void(const std::string&)> onFail) {
  End();
  replay_ = replay;
  // Held from before the play scene is built: its controller reads the switch as it wakes.
  DevSwitches::Hold(DevSwitch::AutoPlay, replay.autoplay);
  if (PlaySessionServices* real = PlaySessionServices::current) {
    realSession_ = real;
    session_.emplace(*real, replay.firstTime, replay.freeRevives, charges);
    PlaySessionServices::current = &*session_;
  }
  onFail_ = std::move(onFail);
  script_.emplace(replay.events);
  if (replay.screenWidth > 0 && replay.screenHeight > 0)
    script_->Scale(static_cast<float>(engine::Screen::width) / static_cast<float>(replay.screenWidth),
                   static_cast<float>(engine::Screen::height) / static_cast<float>(replay.screenHeight));
  run_.Listen([this](bool playScene) { OnSceneLoaded(playScene); }, [this] { OnFrame(); });
}

void ReplayPlayer::OnSceneLoaded(bool playScene) {
  if (loaded_) return End();  // the replayed run's scene has gone
  if (!playScene) return;
  loaded_ = true;
  if (!engine::RandomSource::Restore(replay_->randomState))
    return Fail("its random state cannot be restored");
}

void ReplayPlayer::OnFrame() {
  if (!replay_ || !loaded_) return;
  if (!checked_) {
    if (run_.noteHash().empty()) return;  // still loading
    if (run_.noteHash() != replay_->noteHash)
      return Fail("the song's note file is not the one the replay was made with");
    checked_ = true;
  }
  const std::optional<double> t = run_.SongTime();
  if (!t) return;
  script_->Pump(*t);
  if (*t > replay_->length + kOverrunSeconds)
    Fail("the run went on past the replay's end: it did not play the same");
}

void ReplayPlayer::Fail(const std::string& why) {
  engine::Log::Error("Replay stopped: " + why);
  auto onFail = std::move(onFail_);
  End();
  if (onFail) onFail(why);
}

void ReplayPlayer::End() {
  if (replay_) DevSwitches::Hold(DevSwitch::AutoPlay, std::nullopt);
  if (session_ && PlaySessionServices::current == &*session_) PlaySessionServices::current = realSession_;
  session_.reset();
  realSession_ = nullptr;
  run_.Stop();
  replay_.reset();
  script_.reset();
  onFail_ = nullptr;
  loaded_ = false;
  checked_ = false;
}

}  // namespace game
