#pragma once
// The result screen's template: a card with the song title, the star-or-crown row, the score, the
// best line with its "NEW BEST" ribbon and the diamonds earned (with the ad offer), the Home, Replay
// and Next buttons ("Result/Buttons/Home", ".../Replay", ".../Next"), and the recommended songs.
namespace game {

class ResultLayout {
 public:
  // Registers the screen "Result".
  static void Register();
  // Builds the screen into the active scene.
  static void Build();
};

}  // namespace game
