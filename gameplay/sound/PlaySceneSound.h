#pragma once
// The play scene's two sound players, built next to its controller: the note sound player and the
// backing-track player, which becomes the controller's `audioPlayer`.
namespace game {

class AudioPlayer;
class GamePlayCtrl;
class SoundFontPlayer;

struct PlaySceneSound {
  SoundFontPlayer* soundFontPlayer = nullptr;
  AudioPlayer* audioPlayer = nullptr;

  // Adds both to the active scene; `ctrl` (when given) plays its backing track through the new player.
  static PlaySceneSound Build(GamePlayCtrl* ctrl);
};

}  // namespace game
