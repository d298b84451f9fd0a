/*
 * Walks the player's first game through two steps driven by events: releasing the start tile swaps
 * the hint for a word that LateUpdate pins to the first tile, and a tap on that tile or any miss
 * ends it through Done. In later games Start goes straight to Done, so nothing is subscribed and
 * LateUpdate returns at once.
 */
#include "gameplay/tutorial/TutorialHint.h"

#include "gameplay/GamePlayCtrl.h"
#include "gameplay/tiles/TileData.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "session/services/PlaySessionServices.h"

namespace game {

void TutorialHint::Start() {
  const PlaySessionServices* services = PlaySessionServices::current;
  if (!services || !services->IsFirstTime()) return Done();
  if (hint) hint->SetActive(true);
  startUp_ = TileData::OnTileStartUp.Subscribe(this, [this] { OnStartUp(); });
  tapped_ = TileData::OnTileTapped.Subscribe(this, [this](TileData* tile) { OnTapped(tile); });
  missed_ = GamePlayCtrl::OnGameMissTile.Subscribe(this, [this] { Done(); });
}

void TutorialHint::OnStartUp() {
  if (hint) hint->SetActive(false);
  following_ = true;
  startUp_.Reset();
}

void TutorialHint::OnTapped(TileData* tile) {
  if (following_ && tile->note_index == 0) Done();
}

// Works from any state, since Start may call it before anything is subscribed; dropping the
// subscriptions keeps a later release from starting the word again.
void TutorialHint::Done() {
  following_ = false;
  if (hint) hint->SetActive(false);
  if (firstWord) firstWord->gameObject()->SetActive(false);
  startUp_.Reset();
  tapped_.Reset();
  missed_.Reset();
}

void TutorialHint::LateUpdate() {
  if (!following_ || !gamePlayCtrl || !gamePlayCtrl->gameCamera || !firstWord) return;
  const TileData* first = gamePlayCtrl->tileActives.empty() ? nullptr : gamePlayCtrl->tileActives.front();
  const engine::Canvas* canvas = firstWord->canvas();
  if (!first || first->note_index != 0 || !canvas) return;
  // The middle of the tile's first tile height, on the canvas.
  const engine::Vector3 p = first->transform().position();
  const engine::Vector2 screen =
      gamePlayCtrl->gameCamera->WorldToScreenPoint({p.x, p.y + first->tileSize.y * 0.5f, 0.0f}).xy();
  firstWord->SetAnchoredPosition(canvas->ScreenToCanvas(screen));
  // Shown only after it is placed, so it doesn't appear at a stale position.
  firstWord->gameObject()->SetActive(true);
}

void TutorialHint::OnDestroy() {
  startUp_.Reset();
  tapped_.Reset();
  missed_.Reset();
}

}  // namespace game
