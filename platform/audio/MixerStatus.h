#pragma once
// What the mixer tells the main thread after every render, through atomics only.
#include <array>
#include <atomic>
#include <cstdint>

#include "platform/audio/AudioFormat.h"

namespace engine::audio {

struct VoiceStatus {
  // The play or seek the position belongs to; the main thread ignores positions of older ones.
  std::atomic<std::uint32_t> generation{0};
  std::atomic<double> position{0.0};  // clip frames, as far as it has been heard
  // The generation whose clip ran to its end (not looping).
  std::atomic<std::uint32_t> endedGeneration{0};
};

// What one mixer group sent to the master bus, for meters and cost readouts.
struct GroupStatus {
  // The highest sample magnitude since the main thread last took it (it exchanges it for 0).
  std::atomic<float> peak{0.0f};
  // The root mean square over about the last 300 ms.
  std::atomic<float> rms{0.0f};
  // Time in the group's pitch shifter during the last buffer, as a share of the buffer's duration.
  std::atomic<float> shifterLoad{0.0f};
};

struct MixerStatus {
  std::array<VoiceStatus, kMaxVoices> voices;
  std::array<GroupStatus, kMaxGroups> groups;
  std::atomic<std::int64_t> renderedFrames{0};
  // Every command up to this sequence number is applied and nothing older is still being read:
  // clips and shifters retired before it may be freed.
  std::atomic<std::uint64_t> safeSequence{0};
  std::atomic<std::int64_t> droppedRecordFrames{0};
};

}  // namespace engine::audio
