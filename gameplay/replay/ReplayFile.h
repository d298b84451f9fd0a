#pragma once
// A finished run as a small JSON file, enough to play it again: the song and a digest of its note
// file, the game version, the random generator's state when the run's scene was built, the
// settings that change play, the surface the positions are in, and every input event from the
// moment the start tile showed ("song time"), in the compact rows of InputScript.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/InputScript.h"

namespace game {

struct ReplayRead;

struct ReplayFile {
  static constexpr int kFormat = 1;
  // A 3-minute run takes some 40 KB; a file a hundred times that is no replay this game wrote.
  static constexpr std::uint64_t kLargestBytes = 4 * 1024 * 1024;
  // The settings-store values that change how a run is judged or drawn, kept when present.
  static const std::vector<std::string>& PlaySettingKeys();

  int songId = 0;
  std::string songName;  // for people reading the file; not checked
  std::string noteHash;  // SHA-256 of the note file's bytes, lower-case hex
  std::string version;
  std::vector<std::uint32_t> randomState;  // engine::RandomSource::State() as the run's scene was built
  std::string instrument = "piano";
  bool autoplay = false;
  std::vector<std::pair<std::string, int>> playSettings;  // PlaySettingKeys present, with their values
  // The session's rules as the run met them: the first game (one lap, then the end) and the free
  // revives it could use.
  bool firstTime = false;
  int freeRevives = 0;
  int screenWidth = 0;
  int screenHeight = 0;
  double length = 0.0;  // song seconds from the start tile showing to the end of the run
  std::vector<engine::InputScriptEvent> events;

  std::string ToText() const;
  static ReplayRead Parse(std::string_view text);
  static ReplayRead Load(const std::string& path);
};

struct ReplayRead {
  std::optional<ReplayFile> replay;  // none when the text or file is not a replay
  std::string error;                 // why, naming what is wrong
};

}  // namespace game
