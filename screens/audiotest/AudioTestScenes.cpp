/*
 * Ties two scene names to the layouts that build them, so nothing of either scene exists until the
 * scene manager runs its callback; Register has to run before either scene is loaded.
 */
#include "screens/audiotest/AudioTestScenes.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "screens/audiotest/TapSoundsLayout.h"
#include "screens/audiotest/TempoPitchLayout.h"
#include "shell/navigation/SceneConstant.h"

namespace game {

void AudioTestScenes::Register() {
  engine::SceneManager::RegisterScene(SceneConstant::TapSoundsTest,
                                      [](engine::Scene&) { TapSoundsLayout::Build(); });
  engine::SceneManager::RegisterScene(SceneConstant::TempoPitchTest,
                                      [](engine::Scene&) { TempoPitchLayout::Build(); });
}

}  // namespace game
