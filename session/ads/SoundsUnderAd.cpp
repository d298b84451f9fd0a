/*
 * Pauses playing sources across the active and persistent scenes and remembers them until Release.
 */
#include "session/ads/SoundsUnderAd.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace game {

void SoundsUnderAd::Hold() {
  found_.clear();
  const auto collect = [this](engine::GameObject* root) { root->GetComponentsInChildren(found_); };
  engine::SceneManager::ActiveScene().ForEachRoot(collect);
  engine::SceneManager::PersistentScene().ForEachRoot(collect);
  for (engine::AudioSource* source : found_) {
    // A source paused by an earlier Hold no longer plays, so repeated calls do not add it to held_
    // twice.
    if (!source->isPlaying()) continue;
    source->Pause();
    held_.emplace_back(source);
  }
}

void SoundsUnderAd::Release() {
  // A source may have been destroyed during the ad; its reference then yields null and is skipped.
  for (const engine::Ref<engine::AudioSource>& source : held_)
    if (engine::AudioSource* alive = source.Get()) alive->UnPause();
  held_.clear();
}

}  // namespace game
