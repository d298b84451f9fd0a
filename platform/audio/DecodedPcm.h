#pragma once
// What a decoder hands back: interleaved float samples, or an error text.
#include <string>
#include <vector>

namespace engine::audio {

struct DecodedPcm {
  int frequency = 0;
  int channels = 0;
  std::vector<float> samples;  // interleaved
  std::string error;           // set on failure
};

}  // namespace engine::audio
