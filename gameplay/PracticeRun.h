#pragma once
// The rules a practice run adds to the game loop (GamePlayCtrl asks it at a few points):
// - speed: the camera and the backing track run at the chosen share of the song's speed;
// - section: the run starts at bar A's first tile with the camera where the song would stand at
//   bar A's start; looping, the section's tiles are laid again above the last ones, one section
//   length further up for each repetition, and the backing track jumps back from B's end to A's
//   start, so the music stays in time; not looping, a chosen section ends the run after B's last tile
//   (the whole song without a loop plays laps like any run);
// - wait mode: the camera holds, and the music pauses, while the next tile to tap sits just below
//   the music line; tapping it plays on from its note. A wrong tap lights the right lane (LaneHint)
//   and is no miss.
#include <vector>

#include "data/records/PracticeChoice.h"
#include "gameplay/notes/NoteGroup.h"
#include "platform/core/Object.h"

namespace game {

class GamePlayCtrl;
class LaneHint;
class TileData;

class PracticeRun {
 public:
  // How far (in tile heights) the tile to tap passes the music line before the camera holds: past
  // it, so the tap of autoplay (made once a tile is below the line) still comes.
  static constexpr float kHoldDepth = 0.05f;

  PracticeRun(const PracticeChoice& choice, const std::vector<NoteGroup>& groups, int bpm, int beatsPerBar);

  const PracticeChoice& Choice() const { return choice_; }
  float Speed() const { return choice_.Speed(); }
  int StartGroup() const { return startGroup_; }
  // One past the section's last group.
  int EndGroup() const { return endGroup_; }
  // Note time of bar A's start: the camera starts where the song stands then.
  float StartTime() const { return startTime_; }
  // Seconds of note time each placed tile is moved up by: a section length per repetition.
  float TimeOffset() const { return static_cast<float>(repetitions_) * (endTime_ - startTime_); }
  int Repetitions() const { return repetitions_; }
  bool Holding() const { return holding_; }
  // The lane hint once a wrong tap was forgiven, else null.
  const LaneHint* Hint() const { return hint_.Get(); }

  // Placement reached the section's end: looping, `nextGroup` goes back to its start, one
  // repetition further up (true); otherwise false, nothing more to place.
  bool Repeat(int& nextGroup);
  // After this group has been tapped and scrolled away, the run ends or (the whole song) a lap begins.
  bool EndsRunOrLap(int noteIndex) const;
  // Whether the end of the section ends the run (a chosen section without a loop).
  bool EndsAtSectionEnd() const;

  // Once per frame while playing: looping, the backing track that reached B's end goes back to A's start.
  void KeepTrackInSection(GamePlayCtrl& ctrl) const;
  // The camera's song position (before any visual lift) for this frame: `wanted`, or held in wait mode
  // (the music paused as it holds); `current` is where it stood, the music line kept above it.
  float CameraY(GamePlayCtrl& ctrl, float current, float wanted);
  // A tap on a tile: true when the backing track starts at its note, as at a run's first tile: the
  // section's first tile (not the start tile, which shares its index but has no note), and when
  // looping only once (KeepTrackInSection keeps later repetitions in time; a seek at each would
  // shift the music by the tap's lateness).
  bool StartsTrack(const TileData& tile);
  // A tap on a tile: true when it ends a hold (the music then plays on from the tile's note).
  bool ReleasesHold();
  // A tap beside the tile to tap: in wait mode, lights its lane and returns true (no miss).
  bool ForgivesWrongTap(GamePlayCtrl& ctrl, const TileData& current);

 private:
  PracticeChoice choice_;
  int startGroup_ = 0;
  int endGroup_ = 0;
  float startTime_ = 0.0f;
  float endTime_ = 0.0f;
  bool wholeSong_ = true;
  int repetitions_ = 0;
  bool holding_ = false;
  bool trackStarted_ = false;
  engine::Ref<LaneHint> hint_;
};

}  // namespace game
