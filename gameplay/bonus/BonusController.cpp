/*
 * Offers from tile placement go through CheckBonusTile, which moves and shows the one pooled bonus
 * tile when the spacing and the draw allow. After that, either a tap raises OnCollect and leads to
 * OnDiamondCollect, or the tile is hidden, by Update once it has scrolled below the screen or by
 * RemoveBonusTile. collectable_ is true from the showing until one of these happens, and it gates
 * the event.
 */
#include "gameplay/bonus/BonusController.h"

#include <string>

#include "data/config/RemoteConfig.h"
#include "data/records/SessionGameData.h"
#include "gameplay/AlignCamera.h"
#include "gameplay/GamePlayCtrl.h"
#include "gameplay/bonus/TileBonus.h"
#include "gameplay/themes/PlayArt.h"
#include "gameplay/tiles/TilePool.h"
#include "platform/core/GameObject.h"
#include "platform/core/RandomSource.h"
#include "platform/ui/Text.h"
#include "session/services/PlaySessionServices.h"

namespace game {

void BonusController::Start() {
  percent = CurrentRemoteConfig()->bonusDiamondPercent;
  if (!tileBonus && tilePool) tileBonus = dynamic_cast<TileBonus*>(tilePool->GetTileBonus());
  if (tileBonus) tileBonus->gameObject()->SetActive(false);
  ListenToCollect();
  if (collectDiamondGroup) collectDiamondGroup->SetActive(false);
  if (collectDiamondText) collectDiamondText->SetText("0");
  PlayArt::PrepareHidden(collectDiamondGroup);
}

void BonusController::CheckBonusTile(TileData* tile, int noteIndex, int currentLane) {
  // Counted before the checks, so refused offers add to the distance too: with a distance of 50,
  // the 50th offer after a reset is the first that can pass.
  bonusCount += 1;
  if (noteIndex < startBonusIndex || bonusCount < distanceBonusIndex || !tileBonus || IsActiveTileBonus())
    return;
  const int r = engine::RandomSource::Range(0, 1000);
  // With percent at 0.05 the draws 0 to 49 pass; at 0 none does.
  if (!(static_cast<float>(r) / 1000.0f < percent)) return;

  bonusCount = 0;
  // A collected tile was left under camParent, so it is brought back before OnInit sets its
  // position.
  tileBonus->transform().SetParent(tilePoolParent, false);
  int lane = currentLane;
  gamePlayCtrl->GetDualTileLane(lane);
  const engine::Vector3 at = tile->transform().position();
  tileBonus->OnInit({gamePlayCtrl->alignCamera->lanes[lane], at.y, 0.0f}, tile->tileSize, tile->noteData,
                    noteIndex, lane);
  tileBonus->cameraTarget = gamePlayCtrl->gameCamera;
  tileBonus->gameObject()->SetActive(true);
  ListenToCollect();
  collectable_ = true;
}

void BonusController::ListenToCollect() {
  if (!tileBonus || listenedTile_ == tileBonus) return;
  listenedTile_ = tileBonus;
  collect_ = tileBonus->OnCollect.Subscribe(this, [this](TileBonus* t) {
    if (collectable_) OnDiamondCollect(t);
  });
}

bool BonusController::IsActiveTileBonus() const {
  return tileBonus && tileBonus->gameObject()->activeSelf();
}

void BonusController::RemoveBonusTile() {
  Hide();
}

void BonusController::Hide() {
  if (tileBonus) tileBonus->gameObject()->SetActive(false);
  collectable_ = false;
}

void BonusController::OnDiamondCollect(TileBonus* tile) {
  // Cleared first, so another tap during the animation does not start it over.
  collectable_ = false;
  // The tile keeps its world position but moves with the camera from here, so the animation stays
  // in view.
  tile->transform().SetParent(camParent, true);
  tile->DoCollect([tile] { tile->gameObject()->SetActive(false); });
  if (collectDiamondGroup && !collectDiamondGroup->activeSelf()) {
    counterTween_.Kill();
    engine::Transform& t = collectDiamondGroup->transform();
    t.localScale = engine::Vector3::Zero();
    collectDiamondGroup->SetActive(true);
    counterTween_ = engine::Tween::Scale(t, 1.0f, kCounterGrowTime).SetEase(engine::Ease::OutBack);
  }
  PlaySessionServices* services = PlaySessionServices::current;
  SessionGameData* session = services ? services->Session() : nullptr;
  // TileBonus raises the session's count before the event, so the text already includes this
  // diamond.
  if (collectDiamondText && session) collectDiamondText->SetText(std::to_string(session->diamondCollected));
}

void BonusController::Update() {
  if (!IsActiveTileBonus() || !gamePlayCtrl || !gamePlayCtrl->alignCamera) return;
  if (tileBonus->GetTopTile() < gamePlayCtrl->alignCamera->bottom->position().y) Hide();
}

}  // namespace game
