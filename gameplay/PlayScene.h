#pragma once
// Builds the play scene's objects: the playfield camera with its edges, lanes and music line, the
// theme holder, the tile pool, the controller, the bonus tiles, the keyboard lanes and the score,
// star bar and song panels on a canvas, the pause button and card. The loading flow then builds the tile
// sequence (GamePlayCtrl::OnInitMidiFile) and starts the run (OnGamePlayStart).
namespace engine {
class Camera;
class Transform;
}  // namespace engine

namespace game {

class AlignCamera;
class BonusController;
class GamePlayCtrl;
class GUIScore;
class GUIStartInGame;
class PauseMenu;
class TilePool;

struct PlaySceneObjects {
  GamePlayCtrl* gamePlayCtrl = nullptr;
  engine::Camera* camera = nullptr;
  AlignCamera* alignCamera = nullptr;
  TilePool* tilePool = nullptr;
  BonusController* bonusController = nullptr;
  GUIScore* score = nullptr;
  GUIStartInGame* stars = nullptr;
  PauseMenu* pauseMenu = nullptr;
};

class PlayScene {
 public:
  static constexpr const char* kSceneName = "GamePlay";
  // Half the visible height: four tile heights (4 x 4.8) fill the screen.
  static constexpr float kCameraHalfHeight = 9.6f;
  // The music line sits one tile height above the bottom edge.
  static constexpr float kMusicLineFromCamera = -4.8f;

  // Builds the objects into the active scene.
  static PlaySceneObjects Build();
};

}  // namespace game
