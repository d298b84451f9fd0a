#include "gameplay/themes/GamePlayThemes.h"

#include "gameplay/score/GUIStartInGame.h"

namespace game {

void GamePlayThemes::OnStarChange(int) {}

void GamePlayThemes::OnEnable() {
  starChange_ = GUIStartInGame::OnStarChange.Subscribe(this, [this](int star) { OnStarChange(star); });
}

void GamePlayThemes::OnDisable() {
  starChange_.Reset();
}

}  // namespace game
