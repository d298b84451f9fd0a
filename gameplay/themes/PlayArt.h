#pragma once
// The play scene's pictures: SVG art under assets/ for the tiles, the theme backgrounds and the
// play UI, and the one-line helpers the prefab builders use to put it on their sprites.
#include <memory>
#include <string>

#include "platform/core/Math.h"

namespace engine {
class GameObject;
class Image;
class SpriteRenderer;
struct Sprite;
}  // namespace engine

namespace game {

struct PlayArt {
  static inline const std::string kTileShort = "Art/Play/tile_short";
  static inline const std::string kTileLong = "Art/Play/tile_long";
  static inline const std::string kHoldBar = "Art/Play/hold_bar";
  static inline const std::string kGuideLine = "Art/Play/guide_line";
  static inline const std::string kGrabMarker = "Art/Play/grab_marker";
  static inline const std::string kTileStart = "Art/Play/tile_start";
  static inline const std::string kTileWrong = "Art/Play/tile_wrong";
  static inline const std::string kDiamond = "Art/Play/diamond";
  static inline const std::string kReviveRing = "Art/Play/revive_ring";
  static inline const std::string kReviveHeart = "Art/Play/revive_heart";
  static inline const std::string kStarOn = "Art/Play/star_on";
  static inline const std::string kStarOff = "Art/Play/star_off";
  static inline const std::string kCrownOn = "Art/Play/crown_on";
  static inline const std::string kCrownOff = "Art/Play/crown_off";
  static inline const std::string kBarTrack = "Art/Play/bar_track";
  static inline const std::string kBarFill = "Art/Play/bar_fill";
  static inline const std::string kBadge = "Art/Play/badge";
  static inline const std::string kPanel = "Art/Play/panel";
  static inline const std::string kFlash = "Art/Play/flash";
  static inline const std::string kNormalBackground = "Themes/Normal/background";
  static inline const std::string kNormalStar = "Themes/Normal/star";
  static inline const std::string kNormalCrown = "Themes/Normal/crown";
  static inline const std::string kRainBackground = "Themes/Rain/background";

  static constexpr engine::Color kInk = engine::Color::FromRgb(0x20232B);
  static constexpr engine::Color kGold = engine::Color::FromRgb(0xFFC53D);

  // Puts the picture on the renderer's sprite (same size and pivot), untinted, keeping its alpha.
  static void Paint(engine::SpriteRenderer* renderer, const std::string& picture);
  // A sprite of that picture for UI images; border > 0 makes it nine-slice with that edge.
  static std::shared_ptr<engine::Sprite> UiSprite(const std::string& picture, engine::Vector2 size,
                                                  float border = 0.0f);
  // Puts the picture on a UI image, untinted; sliced when border > 0.
  static void Paint(engine::Image* image, const std::string& picture, engine::Vector2 size = {100.0f, 100.0f},
                    float border = 0.0f);
  // Makes every UI picture and text below `root`, hidden ones too, at the size the canvas draws
  // them: a picture's or a text's first size is made in the frame that first shows it (later sizes
  // come from the background thread), and the play UI shows some only in play (the badge at the
  // first tap, the diamond counter at the first diamond).
  static void PrepareHidden(engine::GameObject* root);
};

}  // namespace game
