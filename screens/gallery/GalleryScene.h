#pragma once
// The gallery (lanesong --gallery): every UI widget, fill mode, mask and ease, and a recycling
// list of a thousand rows, on one screen, for looking at and for screenshots.
#include <string>

namespace game {

class GalleryScene {
 public:
  static inline const std::string kName = "Gallery";
  static void Register();
  // Builds the gallery into the active scene.
  static void Build();
};

}  // namespace game
