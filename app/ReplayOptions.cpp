/*
 * Loads a replay and rewrites the run's options to match it. The options change only after the
 * file has been read and has passed the mismatch check, so a refused replay leaves them as they
 * were.
 */
#include "app/ReplayOptions.h"

#include <cstdio>

#include "gameplay/replay/ReplayPlayer.h"
#include "screens/instruments/InstrumentChoice.h"

namespace app {

std::optional<game::ReplayFile> LoadReplay(Options& o, int* status) {
  game::ReplayRead read = game::ReplayFile::Load(o.replayFile);
  if (!read.replay) {
    std::fprintf(stderr, "lanesong: --replay: %s\n", read.error.c_str());
    *status = kReplayUnreadable;
    return std::nullopt;
  }
  if (const std::string mismatch = game::ReplayPlayer::Mismatch(*read.replay); !mismatch.empty()) {
    std::fprintf(stderr, "lanesong: --replay %s: %s\n", o.replayFile.c_str(), mismatch.c_str());
    *status = 1;
    return std::nullopt;
  }
  const game::ReplayFile& r = *read.replay;
  o.playSongId = r.songId;
  o.autoplay = r.autoplay;
  // The piano needs no pack and is every run's instrument unless another is chosen.
  if (r.instrument != game::InstrumentChoice::kPiano) o.instrument = r.instrument;
  // Appended behind the entries already there. OpenStorage applies them in order, so the replay's
  // value for a key is stored last.
  for (const auto& [key, value] : r.playSettings) o.settings.emplace_back(key, std::to_string(value));
  return std::move(read.replay);
}

}  // namespace app
