#pragma once
// The game's own share of memory for the run report: textures, audio clips and the note data of the
// song in play, in bytes. The rest of a windowed run (the OpenGL driver, SDL, fonts) is not ours.
// Each screen of the run (a scene, in the order shown) gets its textures' peak and their size on
// its last frame, so a screen that keeps what an earlier one showed is seen.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace game {
struct NoteGroup;
}

namespace app {

class MemoryReport {
 public:
  // Samples what is alive now; call once a frame so the peaks are the run's.
  void Sample();
  nlohmann::ordered_json ToJson() const;

  // The groups, their main notes (a twin shares its note) and their sounding-note lists.
  static std::int64_t NoteDataBytes(const std::vector<game::NoteGroup>& groups);

 private:
  std::int64_t peakClipBytes_ = 0;
  std::int64_t peakNoteBytes_ = 0;
  std::int64_t peakTotal_ = 0;
  struct ScreenTextures {
    std::string scene;
    std::int64_t peakBytes = 0, lastBytes = 0;
  };
  std::vector<ScreenTextures> screens_;
};

}  // namespace app
