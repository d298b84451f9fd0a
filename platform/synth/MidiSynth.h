#pragma once
// Renders the channel events of a MIDI file's tracks to stereo sound with libfluidsynth and a
// General MIDI soundfont: each channel plays its program changes, channel 10 the drum kit. The file's
// tempo changes are all followed (MidiClock).
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "platform/midi/MidiFile.h"

namespace engine {

struct SynthRender {
  std::vector<float> samples;  // interleaved stereo at MidiSynth::kSampleRate, -1..1
  std::string error;           // why nothing was rendered
  explicit operator bool() const { return error.empty(); }
};

class MidiSynth {
 public:
  // 32 kHz keeps everything up to 16 kHz, all a backing track under the game's taps needs, and
  // renders and encodes a 3-minute, 10-track song in well under 3 s on one core (44.1 kHz does not).
  static constexpr int kSampleRate = 32000;
  static constexpr int kChannels = 2;
  // Debian's fluid-soundfont-gm, which the built-in piano samples were rendered from too.
  static constexpr const char* kGeneralMidiSoundFont = "/usr/share/sounds/sf2/FluidR3_GM.sf2";
  // After the last event, so the last notes ring out.
  static constexpr double kTailSeconds = 2.0;
  // The loudest sample after rendering (-1 dBFS), and the level the whole track is brought to (about
  // -18 dBFS RMS, where the built-in backing tracks sit) unless that would pass the peak.
  static constexpr float kPeak = 0.89f;
  static constexpr float kTargetRms = 0.125f;

  // Voices at once: beyond this a new note takes the quietest (a release tail). Rendering time grows
  // with the voices; at 48 a dense 10-track song renders in 2.6 s where 256 took 18 s.
  static constexpr int kPolyphony = 48;

  using Progress = std::function<void(float done)>;  // 0..1

  // Renders the tracks whose index is in `tracks` (every track when empty). A soundfont that cannot be
  // loaded is an error; a file without events renders the tail's silence.
  static SynthRender Render(const MidiFile& file, std::span<const int> tracks,
                            const std::string& soundFont = kGeneralMidiSoundFont,
                            const Progress& progress = {});
};

}  // namespace engine
