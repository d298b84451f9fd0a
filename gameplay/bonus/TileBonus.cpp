/*
 * Carries the bonus tile from placement through the tap to its fade-out. OnTileTap counts the
 * diamond and raises OnCollect; the listener then calls DoCollect, whose routine animates the
 * sprite frame by frame and runs the callback last. The same tile is used again and again, so
 * OnInit has to undo what the last collection left behind.
 */
#include "gameplay/bonus/TileBonus.h"

#include <cmath>

#include "data/records/SessionGameData.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/SpriteRenderer.h"
#include "session/services/PlaySessionServices.h"

namespace game {

void TileBonus::OnInit(engine::Vector3 pos, engine::Vector2, const NoteGroup* _noteData, int _note_index,
                       int _lane) {
  transform().SetPosition(pos);
  noteData = _noteData;
  note_index = _note_index;
  lane = _lane;
  isTapped = false;
  isFinish = false;
  if (collectText) collectText->SetActive(false);
  if (sprite) {
    // A finished collection leaves alpha at 0; without this the tile would come back invisible.
    sprite->color = sprite->color.WithAlpha(1.0f);
    sprite->transform().localScale = baseScale_;
  }
}

void TileBonus::OnTileTap(engine::Vector3 eventData) {
  TileData::OnTileTap(eventData);
  PlaySessionServices* services = PlaySessionServices::current;
  if (SessionGameData* session = services ? services->Session() : nullptr) {
    // Added before the event, so listeners read the new total; without a session neither happens.
    session->diamondCollected += 1;
    OnCollect.Invoke(this);
  }
}

void TileBonus::DoCollect(std::function<void()> callback) {
  // Two routines at once would both write the sprite's scale and alpha.
  if (collectTween.Running()) StopRoutine(collectTween);
  if (sprite) sprite->color = sprite->color.WithAlpha(1.0f);
  if (collectText) collectText->SetActive(true);
  collectTween = StartRoutine(CollectAnimation(std::move(callback)));
}

// A punch of the sprite's scale over the first 0.15 s (a damped wobble), then a 0.15 s fade out.
engine::Routine TileBonus::CollectAnimation(std::function<void()> callback) {
  constexpr int kVibrations = 10;
  float elapsed = 0.0f;
  while (elapsed < kCollectDelay + kCollectFade) {
    if (sprite) {
      const float punchT = std::min(elapsed / kCollectDelay, 1.0f);
      // Ten half waves that die out: at 0.0375 s punchT is 0.25, the sine is 1 and the scale grows
      // by 0.75; from 0.15 s on the factor 1 - punchT is 0.
      const float wobble = std::sin(punchT * engine::mathf::kPi * kVibrations) * (1.0f - punchT) * kPunch;
      sprite->transform().localScale = {baseScale_.x + wobble, baseScale_.y + wobble, baseScale_.z};
      if (elapsed > kCollectDelay)
        sprite->color = sprite->color.WithAlpha(1.0f - (elapsed - kCollectDelay) / kCollectFade);
    }
    co_await engine::NextFrame();
    elapsed += engine::Time::deltaTime;
  }
  // The last frame can step past 0.3 s before alpha has reached 0, so the end state is set
  // outright.
  if (sprite) {
    sprite->transform().localScale = baseScale_;
    sprite->color = sprite->color.WithAlpha(0.0f);
  }
  if (callback) callback();
}

}  // namespace game
