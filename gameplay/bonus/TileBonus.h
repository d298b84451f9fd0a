#pragma once
// A diamond beside a tile, in the mirror lane of its row. It has no hit test: tapping it whenever it
// is on screen collects one diamond for the run (no score; it still sounds and counts for stars).
#include <functional>

#include "gameplay/tiles/TileData.h"

namespace engine {
class GameObject;
}

namespace game {

class TileBonus : public TileData {
 public:
  static constexpr float kCollectDelay = 0.15f;  // seconds before the fade starts
  static constexpr float kCollectFade = 0.15f;   // seconds of the fade out
  static constexpr float kPunch = 1.0f;          // the sprite's scale punch during the collection

  // Raised after a tap, with this tile.
  engine::Event<TileBonus*> OnCollect;
  engine::GameObject* collectText = nullptr;  // the label shown on collection

  // Places it and resets its state; it keeps its own drawn size (size is not applied).
  void OnInit(engine::Vector3 pos, engine::Vector2 size, const NoteGroup* _noteData, int _note_index,
              int _lane) override;
  // The base tap, then the session's diamondCollected += 1 and OnCollect.
  void OnTileTap(engine::Vector3 eventData) override;
  // Plays the collection (a punch, then a fade) and calls callback when it has faded out.
  void DoCollect(std::function<void()> callback);

 private:
  engine::Routine CollectAnimation(std::function<void()> callback);
  engine::RoutineHandle collectTween;
  engine::Vector3 baseScale_ = engine::Vector3::One();
};

}  // namespace game
