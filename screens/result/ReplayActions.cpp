/*
 * Replays the last recorded run or has it saved as a video. Both actions start from the recorder
 * of Replays::current and explain through ShowNote when they cannot go ahead. Watching hands the
 * replay over before starting the song; saving may finish after this object is gone.
 */
#include "screens/result/ReplayActions.h"

#include "gameplay/replay/Replays.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Text.h"
#include "session/l10n/Localization.h"
#include "session/services/GameServices.h"
#include "shell/navigation/SceneConstant.h"

namespace game {

void ReplayActions::ShowNote(std::string_view text) {
  if (!note) return;
  note->SetText(std::string(text));
  note->gameObject()->SetActive(true);
}

void ReplayActions::WatchReplay() {
  Replays* replays = Replays::current;
  GameServices* services = GameServices::instance;
  if (!replays || !services || !replays->recorder().last()) {
    ShowNote(Localization::Get("780", "This run has no replay"));
    return;
  }
  // A copy, so that starting the new run does not depend on what the recorder still holds.
  const ReplayFile replay = *replays->recorder().last();
  const SongDataModel* song = services->catalogue.GetSongModelWithId(replay.songId);
  if (!song) {
    ShowNote(Localization::Get("780", "This run has no replay"));
    return;
  }
  const SongDataModel copy = *song;  // PlayGame clears the session it may come from
  // Comes before PlayGame, so the replay is in place when the run starts. The callback captures
  // nothing, since this screen may be gone by then.
  replays->Play(replay, false, [](const std::string&) {
    // The run no longer follows its replay: what it shows would be no replay of it.
    if (GameServices* s = GameServices::instance) s->GoHome();
  });
  services->PlayGame(copy, GameMode::Normal, Replays::kWatchPlacement, SceneConstant::Songlist);
}

void ReplayActions::SaveVideo() {
  Replays* replays = Replays::current;
  if (!replays || replays->recorder().lastPath().empty()) {
    ShowNote(Localization::Get("780", "This run has no replay"));
    return;
  }
  if (!replays->videoMaker) {
    ShowNote(Localization::Get("783", "The video could not be saved"));
    return;
  }
  ShowNote(Localization::Get("781", "Saving the video…"));
  engine::Ref<ReplayActions> self = this;
  replays->videoMaker(replays->recorder().lastPath(), [self](bool saved, const std::string& pathOrError) {
    ReplayActions* actions = self.Get();
    // Logged before the check on `actions`, so a failure is recorded even if the screen has
    // closed.
    if (!saved) engine::Log::Error("The video could not be saved: " + pathOrError);
    if (!actions) return;
    // pathOrError is the path on success and the reason on failure; the player sees the path,
    // while the reason goes only to the log.
    actions->ShowNote(saved ? Localization::Format("782", "Video saved: {0}", pathOrError)
                            : Localization::Get("783", "The video could not be saved"));
  });
}

}  // namespace game
