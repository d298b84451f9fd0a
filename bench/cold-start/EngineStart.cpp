// The engine-only start the cold-start benchmark compares the game with: a new process with the
// engine's libraries, an empty scene and one frame.
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

int main() {
  engine::Log::SetConsoleEnabled(false);
  engine::SceneManager::RegisterScene("Empty", [](engine::Scene&) {});
  engine::SceneManager::LoadSceneImmediate("Empty");
  engine::Engine::Step(1.0 / 60.0);
  engine::Engine::Reset();
  return 0;
}
