/*
 * Joins recording and playback: the recorder is given a callback that asks the player whether a
 * replay is playing, and starts at once.
 */
#include "gameplay/replay/Replays.h"

namespace game {

Replays::Replays(bool numberedNames) : recorder_(numberedNames, [this] { return player_.Playing(); }) {
  current = this;
  recorder_.Start();
}

Replays::~Replays() {
  // A newer instance may already have taken `current`; it must stay reachable.
  if (current == this) current = nullptr;
}

void Replays::Play(const ReplayFile& replay, bool charges, std::function<void(const std::string&)> onFail) {
  player_.Play(replay, charges, std::move(onFail));
}

}  // namespace game
