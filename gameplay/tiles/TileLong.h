#pragma once
// A tile longer than 1.125 tiles of ticks, held down as it crosses the music line. A bar fills up the
// tile from the touch point as the camera rises; once it reaches the top the tile finishes and shows
// "+N", its hold bonus. Released early, it stays tapped (it cannot be missed) but never finishes.
#include <string>

#include "gameplay/tiles/TileData.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game {

class TileLong : public TileData {
 public:
  static constexpr float kTailTopGap = 2.4f;  // the guide line stops this far below the top (world units)
  static constexpr float kTailWidth = 1.3f;
  static constexpr float kScoreTextLift = 1.35f;  // the bonus text waits this far above the top
  static constexpr int kMaxHoldBonus = 10;

  engine::SpriteRenderer* fill = nullptr;  // the hold-progress bar, pivot at its bottom
  engine::SpriteRenderer* tail = nullptr;  // the guide line up the tile
  engine::Text* scoreTM = nullptr;         // "+N" above the tile
  engine::GameObject* anchor = nullptr;    // the grab marker
  engine::Vector3 posTaped;                // screen position of the touch that started the hold
  float touchVision = 2.0f;                // how far the bar reaches above the finger
  bool isTileUpped = false;                // the finger was lifted before the end

  // The hold bonus of a long tile of that height: height / 4.8 - 1 rounded (halves to even), at most
  // 10, and 1 when below 2.
  static int HoldBonus(float spriteHeight);

  void OnInit(engine::Vector3 pos, engine::Vector2 size, const NoteGroup* _noteData, int _note_index,
              int _lane) override;
  void OnTileTap(engine::Vector3 eventData) override;
  void OnTileUp() override;
  void OnTileFinish() override;
  void Update() override;
  // Makes the pictures of the bar and the guide line, which have no size until the tile is placed
  // (the guide line) or pressed (the bar): the bar as pressed, the line on a tile two tiles high.
  void PrepareLooks() const;

 private:
  void GrowBar();
  float TailHeight(float tileHeight) const;
  void SetScoreText(std::string text);
};

}  // namespace game
