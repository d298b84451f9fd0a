#pragma once
// --replay FILE: the replay read and checked before anything starts, and the options it implies
// (its song with --play, its instrument, autoplay and play settings).
#include <optional>

#include "app/CommandLine.h"
#include "gameplay/replay/ReplayFile.h"

namespace app {

// Exit status of a replay that cannot be read (damaged, too large, not a replay); one made by
// another version exits 1.
inline constexpr int kReplayUnreadable = 2;

// The replay named by `o.replayFile`, with `o` set to play it; none after a line on stderr.
std::optional<game::ReplayFile> LoadReplay(Options& o, int* status);

}  // namespace app
