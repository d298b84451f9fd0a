#pragma once
// Builds the scene "TempoPitch" into the active scene: back and title, a row per built-in backing
// track ("Tracks/<song id>"), the tempo and pitch rows ("Tempo", "Pitch": "Down", "Slider", "Up")
// and the stretch's cost. The first track plays at once.
namespace game {

class TempoPitchLayout {
 public:
  static void Build();
};

}  // namespace game
