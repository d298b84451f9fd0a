#pragma once
// The one output format of the mixer. Audio time is counted in 64-bit sample frames at this rate;
// seconds are derived from the count, never the other way round.
#include <cstdint>

namespace engine::audio {

inline constexpr int kOutputRate = 48000;
inline constexpr int kOutputChannels = 2;
// 256 frames (5.3 ms at 48 kHz): the smallest buffer SDL grants on most desktops without underruns.
inline constexpr int kDefaultBufferFrames = 256;
// The mixer renders at most this many frames per inner pass; longer requests are split.
inline constexpr int kMaxChunkFrames = 1024;
// Sources that can exist at once (each owns one voice slot); the game needs about 20.
inline constexpr int kMaxVoices = 128;
inline constexpr int kMaxGroups = 8;

inline double FramesToSeconds(std::int64_t frames) {
  return static_cast<double>(frames) / kOutputRate;
}

}  // namespace engine::audio
