#pragma once
// The play scene's controller and its one game loop: turns the song's tile groups into tiles in four
// lanes, moves the camera up the playfield at the song's speed, judges taps in order, pauses on a
// miss or a tap on an empty lane, and repeats the song in faster laps. Exactly one exists while the
// play scene is loaded (`instance`). Scoring, stars and sounds listen to its events and the tiles'.
//
// Per frame, only while Playing: place tiles (at most MAX_POOL_NOTES active), judge the playfield
// (recycle tapped tiles that scrolled away, tap tiles in auto mode, miss untapped tiles whose first
// tile height left the screen), move the camera by GetGameSpeed() x the smoothed frame interval.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "data/records/PlayEvents.h"
#include "gameplay/GameState.h"
#include "gameplay/PracticeRun.h"
#include "gameplay/notes/TileSequenceBuilder.h"
#include "gameplay/timing/TimingOffsets.h"
#include "gameplay/timing/VisualLift.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace engine {
class Camera;
class Transform;
}  // namespace engine

namespace game {

class AlignCamera;
class BackingTrackControl;
class BonusController;
class FreeReviveOverlay;
class ThemeSetting;
class TileData;
class TilePool;

class GamePlayCtrl : public engine::Component {
 public:
  static GamePlayCtrl* instance;
  // Raised on every miss (the continue screen, the score display and the sound effects listen).
  static inline engine::Event<>& OnGameMissTile = PlayEvents::OnGameMissTile;
  // Raised once per build of the tile sequence, with the groups.
  static engine::Event<const std::vector<NoteGroup>&> OnNoteParsed;
  // Raised with the note file's bytes (decrypted) whenever a tile sequence is built from them.
  static engine::Event<std::span<const std::uint8_t>> OnNoteFileRead;

  // The tile sequence and its song figures (list_group_notes, isMidiSound, tickPerTile,
  // deltaTicksPerQuarterNote, bpm, tickDuration).
  TileSequenceBuilder builder;

  engine::Camera* gameCamera = nullptr;
  AlignCamera* alignCamera = nullptr;
  float tickVariable = 1.125f;  // a main note up to 1.125 tiles of ticks still makes a short tile
  float tilePerPixel = 4.8f;    // one tile height, world units
  int currentNoteData = 0;      // index of the next group to place
  int currentLane = 0;          // lane of the tile placed last
  float speedAddToLoop = 1.0f;  // lap factor: +0.2 per lap, at most kMaxLoopSpeed
  GameState gameState = GameState::Init;
  float cameraSpeed = 0.0f;  // world units per second of song time
  engine::Vector3 vecForwardCam;
  BackingTrackControl* audioPlayer = nullptr;  // null: the song has no backing-track player
  TilePool* tilePool = nullptr;
  ThemeSetting* themeSetting = nullptr;
  engine::Transform* tileActiveTf = nullptr;
  std::vector<TileData*> tileActives;  // in placement order, so in order of height
  BonusController* bonusController = nullptr;
  engine::Ref<FreeReviveOverlay>
      tileFreeRevive;  // optional: the ring shown on a miss while a free revive is on offer
  bool isAutoMode = false;
  std::optional<std::vector<float>> durationOnPart;  // start times of the song's parts, track seconds
  std::optional<std::vector<float>> speedOnPart;     // camera factor per part
  TimingOffsets timingOffsets;                       // the player's latency figures, read at run start
  std::optional<PracticeRun> practice;               // set from the session's choice: a practice run

  static constexpr float kLoopSpeedStep = 0.2f;
  static constexpr float kMaxLoopSpeed = 3.0f;
  static constexpr float kRowTolerance = 0.1f;        // world units: closer main notes share a row
  static constexpr float kMissCameraMoveTime = 0.5f;  // seconds to bring a missed tile to the line
  static constexpr float kEndGameDelay = 1.0f;        // seconds from the first game's last tile to its end

  // Building the tile sequence (delegates to the builder; raises OnNoteParsed on success).
  bool OnInitMidiFile(std::span<const std::uint8_t> byteMidi, std::int32_t _tickPerTile, bool _isMidiSound,
                      std::string_view ext);
  bool AutoGroupMidiNotes(NoteList& notes) { return builder.AutoGroupMidiNotes(notes); }
  static bool InsideNote(const NoteData& main, const NoteData& b) {
    return TileSequenceBuilder::InsideNote(main, b);
  }

  // Starts a run once the song's files are in: aligns the camera, sets the speed, loads the theme
  // and pool, places the start tile and makes every picture the run can show. Nothing moves until
  // the start tile is released.
  void OnGamePlayStart();
  // Rewrites the lane with the next one: 0 or 2 go to 1 or 3, 1 or 3 to 0 or 2 (random), others anywhere.
  void GetPosXLane(int& _currentLane) const;
  // Rewrites the lane with its mirror: 0 <-> 2, 1 <-> 3.
  void GetDualTileLane(int& _currentLane) const;
  void AddTileStart();
  // Places tiles while fewer than MAX_POOL_NOTES are active and groups remain.
  void AddTileSyncMusic();
  // Current camera speed, world units per second (part factor x base speed x lap factor x practice speed).
  float GetGameSpeed() const;
  // The backing track's position that sounds the note at this note-file time (the speed parts).
  float TrackTimeOf(float noteTime) const;
  // State Pause, backing track paused.
  void Pause();
  // After a continue: state Ready once the backing track is usable.
  void GameReady();
  // Plays the backing track from the tile's note and switches to Playing.
  void SeekMusicToTileAndPlay(TileData* tile);
  // The hit test installed on every placed tile: the current tile or its row partner, while Ready or Playing.
  bool CanHit(TileData* tileCheck) const;
  // The first active tile not yet tapped, or null.
  TileData* GetTileCurrentHit() const;
  int GroupCount() const { return static_cast<int>(builder.list_group_notes.size()); }
  int LapCount() const { return lapCount_; }

  void Awake() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void AddTile();
  void LogicGamePlay();
  void MoveCamera();
  void OnMissTile(TileData* tile);
  void OnMoveCameraToTile(TileData* tile);
  void NewLoopOrEndGame();
  void EndGame();
  void InitEvent();
  void ClearEvent();
  void OnTileTapped(TileData* tile);
  void OnTileStartUp();
  void OnCameraHit(int laneWrong, engine::Vector3 wPosHit);
  void RecycleActive(std::size_t index);
  void PrepareRunPictures();
  engine::Routine MoveCameraY(float targetY, float duration);
  engine::Routine FinishAfter(float seconds);
  engine::Routine ReadyWhenClipLoaded();

  int lapCount_ = 1;
  VisualLift visualLift_;
  engine::Subscription tappedSubscription_;
  engine::Subscription startUpSubscription_;
  engine::Subscription cameraHitSubscription_;
  engine::RoutineHandle cameraMove_;
};

}  // namespace game
