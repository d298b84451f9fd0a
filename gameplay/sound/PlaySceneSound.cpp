/*
 * Puts each player on a game object of its own and hands back plain pointers to the two
 * components; with a null controller both are still built, just not linked to one.
 */
#include "gameplay/sound/PlaySceneSound.h"

#include "gameplay/GamePlayCtrl.h"
#include "gameplay/sound/AudioPlayer.h"
#include "gameplay/sound/SoundFontPlayer.h"
#include "platform/core/GameObject.h"

namespace game {

PlaySceneSound PlaySceneSound::Build(GamePlayCtrl* ctrl) {
  PlaySceneSound sound;
  sound.soundFontPlayer = engine::GameObject::Create("SoundFontPlayer")->AddComponent<SoundFontPlayer>();
  sound.audioPlayer = engine::GameObject::Create("AudioPlayer")->AddComponent<AudioPlayer>();
  if (ctrl) ctrl->audioPlayer = sound.audioPlayer;
  return sound;
}

}  // namespace game
