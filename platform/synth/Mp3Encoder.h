#pragma once
// Encodes interleaved float sound as MP3 with libmp3lame, constant bit rate, with the LAME tag that
// tells a decoder how many frames of encoder delay and padding to drop (so the music keeps its time).
#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace engine {

struct Mp3Encoding {
  std::string bytes;  // the MP3 file
  std::string error;  // why there is none
  explicit operator bool() const { return error.empty(); }
};

class Mp3Encoder {
 public:
  // 128 kbit/s stereo: 1 MB a minute, a few MB for a song, far below the backing-track limit.
  static constexpr int kKilobitsPerSecond = 128;
  // lame's quality scale (0 best, 9 fastest): 7 encodes several times faster than the default 5 and
  // is still clean for a backing track under the game's effects.
  static constexpr int kQuality = 7;

  using Progress = std::function<void(float done)>;  // 0..1

  static Mp3Encoding Encode(std::span<const float> interleaved, int channels, int sampleRate,
                            const Progress& progress = {});
};

}  // namespace engine
