/*
 * Listens for star changes only between enable and disable. The base reaction does nothing, so a
 * derived OnEnable has to call this one for its own OnStarChange to be reached.
 */
#include "gameplay/themes/GamePlayThemes.h"

#include "gameplay/score/GUIStartInGame.h"
#include "gameplay/tiles/TileLong.h"

namespace game {

void GamePlayThemes::PrepareLooks() {
  if (const TileLong* tile = GetTileData<TileLong>()) tile->PrepareLooks();
}

void GamePlayThemes::OnStarChange(int) {}

void GamePlayThemes::OnEnable() {
  starChange_ = GUIStartInGame::OnStarChange.Subscribe(this, [this](int star) { OnStarChange(star); });
}

void GamePlayThemes::OnDisable() {
  starChange_.Reset();
}

}  // namespace game
