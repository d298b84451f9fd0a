/*
 * Renders a MIDI file into interleaved float samples with FluidSynth, faster or slower than real
 * time as the machine allows. Render loads the soundfont, puts the chosen tracks' channel events
 * on one timeline counted in frames, then alternates between sending the events that are due and
 * synthesizing up to the next one. Levelling comes last because it needs the peak and energy of
 * the whole track. Settings and synth belong to one call, so no notes or programs carry over to
 * the next.
 */
#include "platform/synth/MidiSynth.h"

#include <fluidsynth.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>

#include "platform/synth/MidiClock.h"

namespace engine {

namespace {

// Borrows the event from the MidiFile, which must stay unchanged while the list is in use.
struct Timed {
  std::int64_t frame;
  const MidiEvent* event;
};

struct SettingsDeleter {
  void operator()(fluid_settings_t* s) const { delete_fluid_settings(s); }
};
struct SynthDeleter {
  void operator()(fluid_synth_t* s) const { delete_fluid_synth(s); }
};

void Send(fluid_synth_t* synth, const MidiEvent& e) {
  const int channel = e.Channel();
  switch (e.kind) {
    case MidiEventKind::NoteOn:
      fluid_synth_noteon(synth, channel, e.Key(), e.Velocity());
      return;
    case MidiEventKind::NoteOff:
      fluid_synth_noteoff(synth, channel, e.Key());
      return;
    case MidiEventKind::Channel:
      break;
    default:
      return;
  }
  // The high four bits name the message, the low four the channel.
  switch (e.status & 0xF0) {
    case 0xA0:
      fluid_synth_key_pressure(synth, channel, e.data1, e.data2);
      break;
    case 0xB0:
      fluid_synth_cc(synth, channel, e.data1, e.data2);
      break;
    case 0xC0:
      fluid_synth_program_change(synth, channel, e.data1);
      break;
    case 0xD0:
      fluid_synth_channel_pressure(synth, channel, e.data1);
      break;
    case 0xE0:
      // Two 7-bit halves make one 14-bit value, low half first: data1 0 and data2 64 give 8192,
      // the centre position.
      fluid_synth_pitch_bend(synth, channel, e.data1 | (e.data2 << 7));
      break;
    default:
      break;
  }
}

// Brings the whole track to kTargetRms, never past kPeak.
void Level(std::vector<float>& samples) {
  // A double, because a long track adds up millions of small squares and a float would lose them.
  double energy = 0.0;
  float peak = 0.0f;
  for (const float s : samples) {
    energy += static_cast<double>(s) * s;
    peak = std::max(peak, std::fabs(s));
  }
  // Silence and an empty buffer leave here, before the divisions by the size, the RMS and the
  // peak.
  if (peak <= 0.0f) return;
  const double rms = std::sqrt(energy / static_cast<double>(samples.size()));
  // The smaller gain wins. For example, with a target of 0.1 and a peak limit of 0.9, a track of
  // RMS 0.05 and peak 0.6 would need 2 for the target but gets 1.5, which puts its loudest sample
  // at 0.9.
  const float gain = std::min(static_cast<float>(MidiSynth::kTargetRms / rms), MidiSynth::kPeak / peak);
  for (float& s : samples) s *= gain;
}

}  // namespace

SynthRender MidiSynth::Render(const MidiFile& file, std::span<const int> tracks, const std::string& soundFont,
                              const Progress& progress) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(soundFont, error))
    return {{}, fmt::format("the soundfont {} is missing (Debian's fluid-soundfont-gm)", soundFont)};
  std::unique_ptr<fluid_settings_t, SettingsDeleter> settings(new_fluid_settings());
  if (!settings) return {{}, "cannot set up the synthesizer"};
  // The settings have to be in place before new_fluid_synth, which reads them as it builds the
  // synth.
  fluid_settings_setnum(settings.get(), "synth.sample-rate", kSampleRate);
  fluid_settings_setint(settings.get(), "synth.polyphony", kPolyphony);
  // Turns off the synth's own locking; only the thread running this call uses it.
  fluid_settings_setint(settings.get(), "synth.threadsafe-api", 0);
  // Chorus costs a tenth of the rendering and adds little under the game's sound; the soundfont's
  // samples are loaded as presets use them, not all 140 MB.
  fluid_settings_setint(settings.get(), "synth.chorus.active", 0);
  fluid_settings_setint(settings.get(), "synth.dynamic-sample-loading", 1);
  // Declared after settings and so deleted before them, as the synth must not outlive the settings
  // it was made from.
  std::unique_ptr<fluid_synth_t, SynthDeleter> synth(new_fluid_synth(settings.get()));
  if (!synth) return {{}, "cannot set up the synthesizer"};
  if (fluid_synth_sfload(synth.get(), soundFont.c_str(), 1) == FLUID_FAILED)
    return {{}, fmt::format("cannot load the soundfont {}", soundFont)};
  // Linear interpolation: a third of the default's cost, and its aliasing lies under the music.
  fluid_synth_set_interp_method(synth.get(), -1, FLUID_INTERP_LINEAR);

  // Built from the whole file, not just the chosen tracks: the tempo changes may sit in a track
  // that is left out, and the timing must stay the same.
  const MidiClock clock(file);
  std::vector<Timed> events;
  for (std::size_t t = 0; t < file.tracks.size(); ++t) {
    // An empty selection means the whole file; an index with no such track has no effect.
    if (!tracks.empty() && std::find(tracks.begin(), tracks.end(), static_cast<int>(t)) == tracks.end())
      continue;
    // Each frame is rounded from the event's absolute time, so rounding errors do not add up along
    // the track.
    for (const MidiEvent& e : file.tracks[t].events)
      if (e.kind == MidiEventKind::NoteOn || e.kind == MidiEventKind::NoteOff ||
          e.kind == MidiEventKind::Channel)
        events.push_back(Timed{std::llround(clock.Seconds(e.tick) * kSampleRate), &e});
  }
  // Stable: at one frame the file's order holds (a program change before its first note).
  std::stable_sort(events.begin(), events.end(),
                   [](const Timed& a, const Timed& b) { return a.frame < b.frame; });
  const std::int64_t lastFrame = events.empty() ? 0 : events.back().frame;
  // The tail gives the last notes room to fade out.
  const std::int64_t total = lastFrame + static_cast<std::int64_t>(kTailSeconds * kSampleRate);

  SynthRender render;
  render.samples.resize(static_cast<std::size_t>(total) * kChannels);
  std::int64_t frame = 0;
  std::size_t next = 0;
  constexpr std::int64_t kProgressFrames = kSampleRate * 5;
  std::int64_t reported = 0;
  // With events at frames 0, 0 and 22050, the first round sends two and renders 22050 frames, and
  // the second starts by sending the third.
  while (frame < total) {
    while (next < events.size() && events[next].frame <= frame) Send(synth.get(), *events[next++].event);
    const std::int64_t until = next < events.size() ? std::min(events[next].frame, total) : total;
    // At least one frame per round, so the loop keeps moving towards total.
    const int length = static_cast<int>(std::max<std::int64_t>(1, until - frame));
    float* out = render.samples.data() + frame * kChannels;
    // Both channels write into the same buffer with a step of kChannels, left from place 0 and
    // right from place 1, which interleaves them.
    fluid_synth_write_float(synth.get(), length, out, 0, kChannels, out, 1, kChannels);
    frame += length;
    // Counted in frames rendered, not in time passed: reports come at least five seconds of music
    // apart.
    if (progress && frame - reported >= kProgressFrames) {
      reported = frame;
      progress(static_cast<float>(frame) / static_cast<float>(total));
    }
  }
  Level(render.samples);
  if (progress) progress(1.0f);
  return render;
}

}  // namespace engine
