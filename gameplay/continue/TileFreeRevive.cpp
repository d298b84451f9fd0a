/*
 * Runs the countdown of a free revive over a missed tile. UpdateTile places and scales the ring,
 * starts the timer and listens for tile taps; Update then drains the timer. The offer ends in
 * OnTileTapped, which spends a revive, or in OnCancelRevive, and both paths hide the ring.
 */
#include "gameplay/continue/TileFreeRevive.h"

#include <algorithm>

#include "gameplay/continue/GUIContinue.h"
#include "gameplay/tiles/TileData.h"
#include "gameplay/tiles/TileLong.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/EventSystem.h"
#include "platform/render/Material.h"
#include "platform/render/SpriteRenderer.h"
#include "session/ads/AnalyticHelper.h"
#include "session/services/PlaySessionServices.h"

namespace game {

engine::Event<> TileFreeRevive::OnCancelRevive;

void TileFreeRevive::Start() {
  // Leaves the ring alone if UpdateTile started a countdown before Start ran.
  if (!isCountdown) gameObject()->SetActive(false);
}

void TileFreeRevive::UpdateTile(TileData* tileData) {
  // A practice run spends no free revive: its continue is free anyway.
  if (GUIContinue::IsPracticeRun()) return;
  const engine::Vector3 tile = tileData->transform().position();
  posTile = {tile.x, tile.y + kTileHeight * 0.5f};
  transform().SetPosition({posTile.x, posTile.y, 0.0f});
  const engine::Vector2 size = tileData->sprite ? tileData->sprite->size : engine::Vector2{1.0f, kTileHeight};
  scaleTile = {size.x, dynamic_cast<TileLong*>(tileData) ? kTileHeight : size.y};
  transform().localScale = {scaleTile.x, scaleTile.y, 1.0f};
  // Dividing by the ring's scale cancels it: on a ring 2.4 wide the heart gets 0.104, which comes
  // out as 0.25 again.
  if (heart) heart->localScale = {kHeartSize / scaleTile.x, kHeartSize / scaleTile.y, 1.0f};
  timer = timeToFill;
  isCountdown = true;
  isFinished = false;
  // Pointers already down are counted in, so they do not pass for a new touch.
  heldPointers_ = engine::EventSystem::HeldPointerCount();
  gameObject()->SetActive(true);
  tapped_ = TileData::OnTileTapped.Subscribe(this, [this](TileData* tile) { OnTileTapped(tile); });
}

void TileFreeRevive::Update() {
  // A press that began since the last frame: the held pointer count grew.
  const int held = engine::EventSystem::HeldPointerCount();
  const bool touchBegan = held > heldPointers_;
  heldPointers_ = held;
  if (isCountdown && timer > 0.0f) {
    timer -= touchBegan ? 1.0f : engine::Time::deltaTime;
    if (timer <= 0.0f) {
      timer = 0.0f;
      OnCancelRevive.Invoke();
      Hide();
    }
  }
  const float arc = 360.0f * (1.0f - std::min(timer / timeToFill, 1.0f));
  // With 2.5 of 5 seconds left the arc is 180 degrees; the material is written only when the arc
  // changes.
  if (arc != fill && spriteRenderer && spriteRenderer->material) {
    fill = arc;
    spriteRenderer->material->SetFloat("_Arc2", arc);
  }
}

void TileFreeRevive::OnTileTapped(TileData* /*tile*/) {
  if (PlaySessionServices* session = PlaySessionServices::current) session->MinusFreeRevive(1);
  Hide();
  AnalyticHelper::Log("free_revive_click");
}

void TileFreeRevive::OnDisable() {
  // Also drops the tap listener when something other than Hide switches the object off.
  tapped_.Reset();
}

void TileFreeRevive::Hide() {
  isCountdown = false;
  tapped_.Reset();
  gameObject()->SetActive(false);
}

}  // namespace game
