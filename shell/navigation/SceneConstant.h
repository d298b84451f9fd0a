#pragma once
// The names of the full screens: the screen manager's scene names, compared exactly.
#include <string>

namespace game {

struct SceneConstant {
  static inline const std::string Menu = "Menu";
  static inline const std::string Loading = "Loading";
  static inline const std::string GamePlay = "GamePlay";
  static inline const std::string Songlist = "Songlist";
  static inline const std::string RatePopUp = "PopUpRate";
  static inline const std::string Result = "Result";
  static inline const std::string Home = "Home";
  static inline const std::string Challenge = "Challenge";
  static inline const std::string PopUpChallenge = "PopUpChallenge";
  static inline const std::string Leaderboard = "Leaderboard";
  static inline const std::string Discover = "Discover";
  static inline const std::string Instruments = "Instruments";
  static inline const std::string LeaderboardEachSong = "LeaderboardEachSong";
  // The developer tools' two audio test scenes (also `--scene NAME`).
  static inline const std::string TapSoundsTest = "TapSounds";
  static inline const std::string TempoPitchTest = "TempoPitch";
};

}  // namespace game
