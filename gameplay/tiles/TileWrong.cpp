/*
 * Restarts a short blink each time the marker is placed, using a routine that sets the opacity
 * once a frame.
 */
#include "gameplay/tiles/TileWrong.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/SpriteRenderer.h"

namespace game {

void TileWrong::OnInit(engine::Vector3 pos, engine::Vector2 size, const NoteGroup* _noteData, int _note_index,
                       int _lane) {
  TileData::OnInit(pos, size, _noteData, _note_index, _lane);
  gameObject()->SetActive(true);
  // A flash still running from the last placement would set the same opacity as the new one.
  StopAllRoutines();
  StartRoutine(Flash());
}

// Blinks twice between full and half opacity over kFlashTime, ending at half.
engine::Routine TileWrong::Flash() {
  float elapsed = 0.0f;
  while (elapsed < kFlashTime) {
    // Four equal phases: at 0.1 s the phase is 1.33, an odd step, so half opacity shows.
    const float phase = elapsed / kFlashTime * 4.0f;
    SetOpacity(static_cast<int>(phase) % 2 == 0 ? 1.0f : kShownOpacity);
    co_await engine::NextFrame();
    elapsed += engine::Time::deltaTime;
  }
  SetOpacity(kShownOpacity);
}

}  // namespace game
