/*
 * Runs a song as a climb: note groups become tiles at fixed heights, and the camera moves up past
 * them at the song's speed. OnInitMidiFile must have filled the builder before OnGamePlayStart
 * derives the speed, fills the pool and places the start tile. While the state is Playing, each
 * Update adds tiles, checks them for taps and misses, then moves the camera. These steps share
 * currentNoteData (the next group to place), tileActives (tiles in the order they were added) and
 * vecForwardCam (the song position). A miss pauses the run; a tap resumes it from Ready.
 */
#include "gameplay/GamePlayCtrl.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <cmath>

#include "data/config/DevSwitches.h"
#include "data/records/SessionGameData.h"
#include "gameplay/AlignCamera.h"
#include "gameplay/BackingTrackControl.h"
#include "gameplay/FreeReviveOverlay.h"
#include "gameplay/GamePlayConfig.h"
#include "gameplay/SpeedParts.h"
#include "gameplay/bonus/BonusController.h"
#include "gameplay/bonus/TileBonus.h"
#include "gameplay/themes/GamePlayThemes.h"
#include "gameplay/themes/PlayArt.h"
#include "gameplay/themes/ThemeSetting.h"
#include "gameplay/tiles/TileData.h"
#include "gameplay/tiles/TilePool.h"
#include "gameplay/timing/HitErrors.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/RandomSource.h"
#include "platform/core/Saturating.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/storage/Settings.h"
#include "platform/tween/Tween.h"
#include "session/ads/AnalyticHelper.h"
#include "session/services/PlaySessionServices.h"

namespace game {

GamePlayCtrl* GamePlayCtrl::instance = nullptr;
engine::Event<const std::vector<NoteGroup>&> GamePlayCtrl::OnNoteParsed;
engine::Event<std::span<const std::uint8_t>> GamePlayCtrl::OnNoteFileRead;

namespace {

constexpr const char* kSongStartCountKey = "song_start_count";

// Null when there are no services or they hold no session, so callers test it before use.
SessionGameData* Session() {
  PlaySessionServices* services = PlaySessionServices::current;
  return services ? services->Session() : nullptr;
}

}  // namespace

void GamePlayCtrl::Awake() {
  instance = this;
  isAutoMode = DevSwitches::On(DevSwitch::AutoPlay);
  // Room for every active tile and a lap's worth of placements: the loop never grows it.
  tileActives.reserve(GamePlayConfig::MAX_POOL_NOTES * 2);
  TileData::DoHaptic();
}

// The event handlers capture this object, so they are dropped when it is disabled; OnGamePlayStart
// subscribes them again.
void GamePlayCtrl::OnDisable() {
  ClearEvent();
}

void GamePlayCtrl::OnDestroy() {
  if (instance == this) instance = nullptr;
}

bool GamePlayCtrl::OnInitMidiFile(std::span<const std::uint8_t> byteMidi, std::int32_t _tickPerTile,
                                  bool _isMidiSound, std::string_view ext) {
  // When the builder rejects the file, neither event is raised, so listeners hear only of files
  // whose notes were read.
  if (!builder.OnInitMidiFile(byteMidi, _tickPerTile, _isMidiSound, ext)) return false;
  OnNoteFileRead.Invoke(byteMidi);
  OnNoteParsed.Invoke(builder.list_group_notes);
  engine::Log::Info("GC Collect");
  return true;
}

void GamePlayCtrl::OnGamePlayStart() {
  // Comes first because the tiles placed later take their lane centres and width from this
  // alignment.
  alignCamera->AlignCameraWithRatio(gameCamera);
  speedAddToLoop = 1.0f;
  // World units per second: height of one tile, times tiles per quarter note, times quarter notes
  // per second. With 480 ticks a quarter, 240 ticks a tile and 120 bpm that is 2 * 2 = 4 tile
  // heights a second.
  cameraSpeed =
      tilePerPixel *
      (static_cast<float>(builder.deltaTicksPerQuarterNote) / static_cast<float>(builder.tickPerTile)) *
      (static_cast<float>(builder.bpm) / 60.0f);
  timingOffsets = TimingOffsets::Read();
  visualLift_ = VisualLift(timingOffsets.visualMs);
  HitErrors::CurrentRun().Clear();
  // Emptied first, so a run whose session asks for no practice does not inherit the section of the
  // run before.
  practice.reset();
  if (SessionGameData* session = Session(); session && session->song) {
    speedOnPart = session->song->SpeedOnpart;
    durationOnPart = session->song->DurationPart;
    if (session->practice)
      practice.emplace(*session->practice, builder.list_group_notes, builder.bpm, builder.beatsPerBar);
  }
  // Set at every start, which also replaces the faster scale that later laps of an earlier run
  // left on the player.
  if (audioPlayer) audioPlayer->Scale(practice ? practice->Speed() : 1.0f);
  // The order matters: the pool is filled from the theme chosen here, and PrepareRunPictures then
  // works on the pool's tiles.
  themeSetting->OnInitTheme();
  tilePool->CachePoolTileForNewGame(themeSetting->currentTheme);
  PrepareRunPictures();
  vecForwardCam = gameCamera->transform().position();
  // A practice run begins with the camera already at its section's start. This must precede
  // AddTileStart, which reads the music line's position (a child of the camera) and
  // currentNoteData.
  if (practice) {
    vecForwardCam.y += cameraSpeed * practice->StartTime();
    gameCamera->transform().SetPosition(vecForwardCam);
    currentNoteData = practice->StartGroup();
  }
  InitEvent();
  AddTileStart();
  if (speedOnPart) engine::Log::Info(fmt::format("speed part : {}", *speedOnPart));
  if (durationOnPart) engine::Log::Info(fmt::format("duration part : {}", *durationOnPart));
}

// A picture's first size is rasterised in the frame that first draws it (later sizes come from the
// background thread), so every picture of the scene is made here, before the first tile moves: a
// kind of tile first met later in the song (Canon in D has its first short tile 31 s in), the theme's
// later looks, the tiles' labels.
void GamePlayCtrl::PrepareRunPictures() {
  if (themeSetting->currentTheme) themeSetting->currentTheme->PrepareLooks();
  engine::RenderSystem::PreparePictures();
  if (tilePool->poolTf) PlayArt::PrepareHidden(tilePool->poolTf->gameObject());  // the tiles' labels
}

// Moves to a random lane of the other parity: from 0 or 2 to 1 or 3, and back. Successive single
// tiles therefore never share a lane. A value outside 0 to 3 draws a fresh lane.
void GamePlayCtrl::GetPosXLane(int& _currentLane) const {
  const bool higher = engine::RandomSource::Range(0, 2) == 1;
  switch (_currentLane) {
    case 0:
    case 2:
      _currentLane = higher ? 3 : 1;
      break;
    case 1:
    case 3:
      _currentLane = higher ? 2 : 0;
      break;
    default:
      _currentLane = engine::RandomSource::Range(0, GamePlayConfig::kLaneCount);
      break;
  }
}

// Shifts by two lanes, 0 with 2 and 1 with 3, so the tiles of a row are neither in the same lane
// nor in neighbouring ones.
void GamePlayCtrl::GetDualTileLane(int& _currentLane) const {
  _currentLane += _currentLane < 2 ? 2 : -2;
}

// The start tile carries no note group and is not put into tileActives, so LogicGamePlay can
// neither miss nor recycle it.
void GamePlayCtrl::AddTileStart() {
  GetPosXLane(currentLane);
  TileData* tile = tilePool->GetTileStart();
  if (!tile) {
    engine::Log::Error("GamePlayCtrl: the theme has no start tile");
    return;
  }
  tile->transform().SetParent(tileActiveTf, false);
  const float lineY = alignCamera->musicLine->position().y;
  // A tile's position is its lower edge; half a tile below the line puts the tile's middle on it.
  tile->OnInit({alignCamera->lanes[currentLane], lineY - tilePerPixel * 0.5f, 0.0f},
               {alignCamera->linePadding, tilePerPixel}, nullptr, currentNoteData, currentLane);
  tile->cameraTarget = gameCamera;
  tile->CanHit = nullptr;
  tile->gameObject()->SetActive(true);
}

void GamePlayCtrl::AddTileSyncMusic() {
  // The end is exclusive: the last group placed is end - 1.
  const int end = practice ? practice->EndGroup() : GroupCount();
  // A looped section starts again at most once a frame, so a pool that gives no tile cannot spin here.
  bool repeated = false;
  while (static_cast<int>(tileActives.size()) < GamePlayConfig::MAX_POOL_NOTES) {
    if (currentNoteData >= end) {
      if (repeated || !practice || !practice->Repeat(currentNoteData)) break;
      repeated = true;
    }
    AddTile();
  }
}

void GamePlayCtrl::AddTile() {
  const int k = currentNoteData;
  const NoteGroup& group = builder.list_group_notes[k];
  const NoteData& m = *group.mainNote;
  const float tickPerTile = static_cast<float>(builder.tickPerTile);
  // A note of at most tickVariable tile lengths gets a short tile.
  const bool isShort = tickVariable * tickPerTile >= static_cast<float>(m.totalTick);
  TileData* tile = isShort ? tilePool->GetTileShort() : tilePool->GetTileLong();
  if (!tile) {
    engine::Log::Error("GamePlayCtrl: the pool gave no tile");
    // The group is skipped even without a tile; otherwise AddTileSyncMusic would retry the same
    // group forever.
    currentNoteData = k + 1;
    return;
  }
  tile->transform().SetParent(tileActiveTf, false);

  // Height is time multiplied by the plain cameraSpeed: at 10 units a second a note at 3 s lies at
  // 10 * (3 + 2) = 50. Lap, part and practice factors are left out because they change how fast
  // the camera passes the tiles, not where the tiles lie.
  const float y =
      cameraSpeed * (m.timeAppear + GamePlayConfig::GAME_DELAY + (practice ? practice->TimeOffset() : 0.0f));
  bool formsRow = false;
  if (!tileActives.empty()) {
    TileData* previous = tileActives.back();
    // Two notes at practically the same height form a row. Comparing with the last tile added is
    // enough because groups are placed in order.
    if (std::fabs(previous->transform().position().y - y) < kRowTolerance) {
      formsRow = true;
      tile->tileDual = previous;
      previous->tileDual = tile;
      // currentLane still holds the previous tile's lane here, so the partner lands two lanes from
      // it.
      GetDualTileLane(currentLane);
      // The first tile of a row was added as a single one, and CheckBonusTile has already run for
      // it. Now that it has a partner, a bonus tied to either tile's group is taken away.
      if (bonusController && bonusController->IsActiveTileBonus()) {
        const NoteGroup* bonusGroup = bonusController->tileBonus->noteData;
        if (bonusGroup == &group || bonusGroup == previous->noteData) bonusController->RemoveBonusTile();
      }
    }
  }
  if (!formsRow) {
    GetPosXLane(currentLane);
    tile->tileDual = nullptr;
  }

  // A note shorter than a tile still gets a full tile's height; longer ones grow in proportion, so
  // 720 ticks at 240 a tile make three tile heights.
  const float height = static_cast<float>(m.totalTick) < tickPerTile
                           ? tilePerPixel
                           : tilePerPixel * static_cast<float>(m.totalTick) / tickPerTile;
  tile->OnInit({alignCamera->lanes[currentLane], y, 0.0f}, {alignCamera->linePadding, height}, &group, k,
               currentLane);
  tile->cameraTarget = gameCamera;
  tile->CanHit = [this](TileData* t) { return CanHit(t); };
  tile->gameObject()->SetActive(true);
  // Appending keeps the list in playing order, which GetTileCurrentHit and the row check above
  // rely on.
  tileActives.push_back(tile);
  currentNoteData = k + 1;
  if (!formsRow && bonusController) bonusController->CheckBonusTile(tile, k + 1, currentLane);
}

void GamePlayCtrl::Update() {
  if (gameState != GameState::Playing) return;
  AddTileSyncMusic();
  if (practice) practice->KeepTrackInSection(*this);
  LogicGamePlay();
  MoveCamera();
  if (SessionGameData* session = Session()) session->playTime += engine::Time::deltaTime;
}

// A tapped tile stays until its top has left the screen. An untapped one is missed as soon as its
// first tile height is below the bottom edge, even if the rest of a long tile still shows. In auto
// mode the miss test is not reached.
void GamePlayCtrl::LogicGamePlay() {
  const float lineY = alignCamera->musicLine->position().y;
  const float bottomY = alignCamera->bottom->position().y;
  for (std::size_t i = 0; i < tileActives.size();) {
    TileData* tile = tileActives[i];
    const float y = tile->transform().position().y;
    if (tile->isTapped) {
      if (tile->GetTopTile() < bottomY) {
        // Worked out before RecycleActive, which hands the tile back to the pool.
        const bool lastOfSong =
            practice ? practice->EndsRunOrLap(tile->note_index) : tile->note_index >= GroupCount() - 1;
        RecycleActive(i);
        if (lastOfSong) NewLoopOrEndGame();
        continue;  // the next tile took this one's place
      }
    } else if (isAutoMode) {
      // The point a finger would press: the tile's lane on the music line, on the screen.
      if (lineY > y)
        tile->OnTileTap(gameCamera->WorldToScreenPoint({tile->transform().position().x, lineY, 0.0f}));
    } else if (gameState == GameState::Playing && y + tilePerPixel < bottomY) {
      // Only the first miss of a frame counts: both tiles of a row leaving together are one miss.
      OnMissTile(tile);
    }
    ++i;
  }
}

void GamePlayCtrl::RecycleActive(std::size_t index) {
  TileData* tile = tileActives[index];
  // Both ends of the row link are cut. The pool may give this tile out for another note, and
  // CanHit would then take it for the old partner. A partner already linked to another tile keeps
  // that link.
  if (TileData* partner = tile->tileDual; partner && partner->tileDual == tile) partner->tileDual = nullptr;
  tile->tileDual = nullptr;
  tileActives.erase(tileActives.begin() + static_cast<std::ptrdiff_t>(index));
  tilePool->RecycleTile(tile);
}

void GamePlayCtrl::MoveCamera() {
  // Practice gets the position before and after this frame's step and decides the final one.
  const float songY = vecForwardCam.y;
  vecForwardCam.y += GetGameSpeed() * engine::Time::smoothDeltaTime;
  if (practice) vecForwardCam.y = practice->CameraY(*this, songY, vecForwardCam.y);
  // vecForwardCam stays the pure song position. The shift for visualMs goes only to the
  // transforms, so it does not add up from frame to frame.
  visualLift_.Apply(gameCamera->transform(), *alignCamera->musicLine, vecForwardCam, GetGameSpeed());
}

// The factors multiply: a cameraSpeed of 10 in a lap at 1.2 with practice at 0.5 gives 6 units a
// second. The part factor follows the track's own clock, and stays 1 without a clip or without
// both part settings.
float GamePlayCtrl::GetGameSpeed() const {
  float factor = 1.0f;
  if (durationOnPart && speedOnPart && audioPlayer && audioPlayer->HasClip())
    factor = SpeedParts(*durationOnPart, *speedOnPart).FactorAt(audioPlayer->CurrentTime());
  return factor * cameraSpeed * speedAddToLoop * (practice ? practice->Speed() : 1.0f);
}

void GamePlayCtrl::Pause() {
  gameState = GameState::Pause;
  if (audioPlayer) audioPlayer->Pause();
}

void GamePlayCtrl::GameReady() {
  // Note-file sound, or no player at all, needs no clip, so the run is ready at once; otherwise
  // the state waits for the clip.
  if (builder.isMidiSound || !audioPlayer || audioPlayer->HasClip()) {
    gameState = GameState::Ready;
    return;
  }
  StartRoutine(ReadyWhenClipLoaded());
}

engine::Routine GamePlayCtrl::ReadyWhenClipLoaded() {
  co_await engine::Until([this] { return audioPlayer->HasClip(); });
  gameState = GameState::Ready;
}

void GamePlayCtrl::SeekMusicToTileAndPlay(TileData* tile) {
  // A tile without a note, such as the start tile, has no time to seek to; the state is left
  // unchanged.
  if (!tile->noteData || !tile->noteData->mainNote) return;
  if (audioPlayer) {
    // From the second speed part on, the track runs ahead of the note file's clock.
    audioPlayer->Seek(TrackTimeOf(tile->noteData->mainNote->timeAppear));
    audioPlayer->Play();
  }
  engine::Tween::Kill(gameCamera->gameObject());  // a resumed run takes the camera from where it stands
  // OnMoveCameraToTile moves the camera but not vecForwardCam. Reading the position back keeps the
  // next MoveCamera from jumping to where the miss happened.
  vecForwardCam = visualLift_.SongPosition(gameCamera->transform());
  gameState = GameState::Playing;
}

float GamePlayCtrl::TrackTimeOf(float noteTime) const {
  return durationOnPart && speedOnPart ? SpeedParts(*durationOnPart, *speedOnPart).TrackTimeOf(noteTime)
                                       : noteTime;
}

// Only the earliest untapped tile or its row partner may be hit, so tiles cannot be tapped out of
// order. Ready is allowed because the tap that resumes a run arrives in that state.
bool GamePlayCtrl::CanHit(TileData* tileCheck) const {
  if (gameState != GameState::Ready && gameState != GameState::Playing) return false;
  const TileData* current = GetTileCurrentHit();
  // The tile itself, not its note index: a looped section has several tiles of one note on screen.
  return current && (current == tileCheck || current->tileDual == tileCheck);
}

TileData* GamePlayCtrl::GetTileCurrentHit() const {
  for (TileData* tile : tileActives)
    if (!tile->isTapped) return tile;
  return nullptr;
}

void GamePlayCtrl::OnMissTile(TileData* tile) {
  // Pausing comes first: the changed state is what stops LogicGamePlay from reporting another miss
  // in the same pass.
  Pause();
  OnMoveCameraToTile(tile);
  OnGameMissTile.Invoke();
  PlaySessionServices* services = PlaySessionServices::current;
  if (services && services->CanUseFreeRevive() && tileFreeRevive) tileFreeRevive->UpdateTile(tile);
}

void GamePlayCtrl::OnMoveCameraToTile(TileData* tile) {
  const float cameraY = gameCamera->transform().position().y;
  const float lineOffset = cameraY - alignCamera->musicLine->position().y;
  // Brings the middle of the tile's first height onto the music line. With the camera at 100, the
  // line at 94, the tile at 80 and a tile height of 4.8, the target is 80 + 2.4 + 6 = 88.4, which
  // puts the line at 82.4.
  const float targetY = tile->transform().position().y + tilePerPixel * 0.5f + lineOffset;
  engine::Tween::MoveY(gameCamera->transform(), targetY, kMissCameraMoveTime).SetEase(engine::Ease::OutQuad);
}

void GamePlayCtrl::NewLoopOrEndGame() {
  PlaySessionServices* services = PlaySessionServices::current;
  if ((services && services->IsFirstTime()) || (practice && practice->EndsAtSectionEnd())) {
    EndGame();
    return;
  }
  // Tile heights come from note times, so going back to 0 lets the next lap place the same groups
  // at the same heights.
  vecForwardCam.y = 0.0f;
  speedAddToLoop = std::min(speedAddToLoop + kLoopSpeedStep, kMaxLoopSpeed);
  currentNoteData = 0;
  ++lapCount_;
  // The track gets the same lap and practice factors as GetGameSpeed, so sound and camera speed up
  // together. It is not restarted here: outside practice, OnTileTapped does that when the tile of
  // group 0 is tapped.
  if (audioPlayer) audioPlayer->Scale(speedAddToLoop * (practice ? practice->Speed() : 1.0f));
}

void GamePlayCtrl::EndGame() {
  StartRoutine(FinishAfter(kEndGameDelay));
}

engine::Routine GamePlayCtrl::FinishAfter(float seconds) {
  co_await engine::Seconds(seconds);
  // Looked up after the wait, so the services current at that moment finish the game.
  if (PlaySessionServices* services = PlaySessionServices::current) services->FinishGame();
}

void GamePlayCtrl::InitEvent() {
  // A new run drops the previous run's handlers first, so one tap is handled once.
  ClearEvent();
  tappedSubscription_ =
      TileData::OnTileTapped.Subscribe(this, [this](TileData* tile) { OnTileTapped(tile); });
  startUpSubscription_ = TileData::OnTileStartUp.Subscribe(this, [this] { OnTileStartUp(); });
  cameraHitSubscription_ = alignCamera->OnCameraHit.Subscribe(
      this, [this](int lane, engine::Vector3 world) { OnCameraHit(lane, world); });
}

void GamePlayCtrl::ClearEvent() {
  tappedSubscription_.Reset();
  startUpSubscription_.Reset();
  cameraHitSubscription_.Reset();
}

void GamePlayCtrl::OnTileTapped(TileData* tile) {
  const bool releasesHold = practice && practice->ReleasesHold();
  const bool startsTrack = practice ? practice->StartsTrack(*tile) : tile->note_index == 0;
  // The track is moved only when a tap starts it, resumes from Ready or ends a practice hold;
  // other taps leave it playing.
  if (startsTrack || gameState == GameState::Ready || releasesHold) SeekMusicToTileAndPlay(tile);
}

void GamePlayCtrl::OnTileStartUp() {
  gameState = GameState::Playing;
  SessionGameData* session = Session();
  // Without a session or song the run still plays, but is neither logged nor counted.
  if (!session || !session->song) return;
  session->playTime = 0.0f;
  const SongDataModel& song = *session->song;
  AnalyticHelper::Log("song_start",
                      {std::string("id"), song.id, std::string("name"), song.songName.value_or(""),
                       std::string("type"), song.typeData.value_or(""), std::string("song_type"),
                       song.SongType(), std::string("placement"), session->placement});
  const int started = engine::Settings::GetInt(kSongStartCountKey, 0);
  engine::Settings::SetInt(kSongStartCountKey, engine::SaturatingAdd(started, 1));
  // In the frame of the start tap: the disk is left to the settings writer's thread.
  if (auto saved = engine::Settings::SaveInBackground(); !saved)
    engine::Log::Error("GamePlayCtrl: the settings store could not be saved: " + saved.error);
  // started was read before the increment, so 0 means that no earlier start was stored.
  if (started == 0) AnalyticHelper::Log("fn_songstart_1");
}

void GamePlayCtrl::OnCameraHit(int laneWrong, engine::Vector3 wPosHit) {
  if (gameState != GameState::Playing) return;
  TileData* current = GetTileCurrentHit();
  // A touch below the next tile to be tapped is ignored.
  if (!current || wPosHit.y < current->transform().position().y) return;
  TileData* atTouch = nullptr;
  // Finds the earliest untapped tile whose top is not below the touch, the one the player was
  // probably aiming at. Touching that tile's own lane is not a wrong tap.
  for (TileData* tile : tileActives)
    if (!tile->isTapped && tile->GetTopTile() >= wPosHit.y) {
      atTouch = tile;
      break;
    }
  if (!atTouch || atTouch->lane == laneWrong) return;
  if (practice && practice->ForgivesWrongTap(*this, *current)) return;
  // The wrong mark sits in the touched lane at the height of the tile found there, and is not
  // added to tileActives.
  if (TileData* wrong = tilePool->GetTileWrong()) {
    wrong->transform().SetParent(tileActiveTf, false);
    const engine::Vector3 at = atTouch->transform().position();
    wrong->OnInit({alignCamera->lanes[laneWrong], at.y, at.z},
                  current->sprite ? current->sprite->size : current->tileSize, current->noteData,
                  current->note_index, laneWrong);
  }
  // The miss is charged to the next tile due, not to the one near the touch, so the camera returns
  // to where play has to go on.
  OnMissTile(current);
}

}  // namespace game
