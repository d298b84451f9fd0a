#pragma once
// What a decoder hands back: interleaved float samples, or an error text.
#include <string>

#include "platform/audio/PcmBuffer.h"

namespace engine::audio {

struct DecodedPcm {
  int frequency = 0;
  int channels = 0;
  // Interleaved. A decoder asked for padding writes that many zero frames before the first frame
  // (a clip stores its samples as 16-bit and skips them).
  PcmBuffer samples;
  int padFrames = 0;
  std::string error;  // set on failure
};

}  // namespace engine::audio
