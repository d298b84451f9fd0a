/*
 * Turns queued commands and playing voices into the final stereo output. Render applies the
 * waiting commands, renders in chunks, then publishes the results once through atomics in
 * MixerStatus. In a chunk the voices sum into the master bus or their group's bus, the shifters
 * and then the reverbs add their groups to the master, and the limiter runs last. frame_ is the
 * timeline that delayed starts are set against, and it moves on after each chunk.
 */
#include "platform/audio/Mixer.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/audio/PitchShifter.h"
#include "platform/audio/Reverb.h"

namespace engine::audio {
namespace {

// The meter's RMS follows the level over about 300 ms, as a VU meter's needle does.
constexpr double kRmsSeconds = 0.3;

}  // namespace

Mixer::Mixer(SpscRing<AudioCommand>& commands, MixerStatus& status, SpscRing<float>& recording,
             std::atomic<bool>& recordingOn)
    : commands_(commands),
      status_(status),
      recording_(recording),
      recordingOn_(recordingOn),
      master_(kMaxChunkFrames * kOutputChannels),
      primeIn_(kMaxChunkFrames * kOutputChannels),
      handOver_(PitchShifter::kCrossFadeFrames * kOutputChannels),
      before_(kMaxChunkFrames * kOutputChannels),
      tail_(kMaxChunkFrames * kOutputChannels) {
  // Sized for the largest chunk, so RenderChunk never has to grow a bus.
  for (auto& bus : groupBus_) bus.assign(kMaxChunkFrames * kOutputChannels, 0.0f);
}

void Mixer::Apply(const AudioCommand& c) {
  // Noted for Publish, which passes it on as safeSequence when no voice is fading.
  appliedSequence_ = c.sequence;
  if (c.type == CommandType::AttachGroup) {
    shifters_[c.group] = c.shifter;
    reverbs_[c.group] = c.reverb;
    // Zero marks that no pitch has been learned, so Prime measures the newly attached shifter
    // before using it.
    learnedPitch_[c.group] = 0.0;
    meanSquare_[c.group] = 0.0f;
    return;
  }
  if (c.type == CommandType::SetGroupReverb) {
    if (Reverb* reverb = reverbs_[c.group])
      reverb->Set(static_cast<ReverbPreset>(c.frames), static_cast<float>(c.value));
    return;
  }
  if (c.type == CommandType::SetGroupPitch) {
    SetGroupPitch(c.group, c.value);
    return;
  }
  // Group commands have returned above, as they carry a group index; from here on slot must name a
  // voice.
  Voice& v = voices_[c.slot];
  switch (c.type) {
    case CommandType::SetClip:
      v.SetClip(c.clip);
      break;
    case CommandType::SetVolume:
      v.SetVolume(static_cast<float>(c.value));
      break;
    case CommandType::SetRate:
      v.SetRate(c.value);
      break;
    case CommandType::SetLoop:
      v.SetLoop(c.flag);
      break;
    case CommandType::SetGroup:
      v.SetGroup(c.group);
      break;
    case CommandType::Play:
      // "Now" is the first frame of this buffer: the earliest frame the device has not taken yet.
      v.Play(c.generation, c.value, frame_ + c.frames);
      if (PitchShifter* shifter = ShifterOf(v)) {
        // Drops the sound the shifter still holds from before this start. A delayed start is not
        // primed, since its voice has nothing to play yet.
        shifter->Clear();
        if (c.frames == 0) Prime(v.group(), &v, false);
      }
      break;
    case CommandType::Pause:
      v.Pause();
      break;
    case CommandType::UnPause:
      v.UnPause();
      break;
    case CommandType::Stop:
      v.Stop();
      break;
    case CommandType::Seek:
      v.Seek(c.generation, c.value);
      if (PitchShifter* shifter = ShifterOf(v)) {
        shifter->Clear();
        if (v.audible()) Prime(v.group(), &v, false);
      }
      break;
    case CommandType::Release:
      v.Release();
      break;
    case CommandType::AttachGroup:
    case CommandType::SetGroupPitch:
    case CommandType::SetGroupReverb:
      break;
  }
}

PitchShifter* Mixer::ShifterOf(const Voice& v) const {
  return v.group() >= 0 ? shifters_[v.group()] : nullptr;
}

// Null tells RenderChunk to use RenderPastReverb: the group has a reverb, but its preset is None.
// A group index with no effect attached mixes straight into the master.
float* Mixer::BusOf(const Voice& v) {
  const int g = v.group();
  if (g < 0) return master_.data();
  if (shifters_[g]) return groupBus_[g].data();
  if (reverbs_[g]) return reverbs_[g]->preset() == ReverbPreset::None ? nullptr : groupBus_[g].data();
  return master_.data();
}

bool Mixer::RenderPastReverb(Voice& v, int group, int frames) {
  const std::size_t samples = static_cast<std::size_t>(frames) * kOutputChannels;
  // The voice adds into the master just as an ungrouped one does, and the difference feeds the
  // meter: 0.25 before and 0.40 after puts 0.15 on the group's bus.
  std::copy_n(master_.begin(), samples, before_.begin());
  const bool ended = v.Render(master_.data(), frame_, frames);
  float* meter = groupBus_[group].data();
  for (std::size_t i = 0; i < samples; ++i) meter[i] += master_[i] - before_[i];
  return ended;
}

void Mixer::FinishReverbGroup(int group, int frames) {
  Reverb& reverb = *reverbs_[group];
  float* bus = groupBus_[group].data();
  const std::size_t samples = static_cast<std::size_t>(frames) * kOutputChannels;
  if (reverb.preset() != ReverbPreset::None) {
    reverb.Process(bus, frames);
    // With a preset, the voices are on the bus alone and join the master here. With None they are
    // in the master already, so adding the bus would double them.
    for (std::size_t i = 0; i < samples; ++i) master_[i] += bus[i];
  } else if (reverb.Active()) {  // the tail rings on after the reverb was turned off
    // Silence goes in, so what comes out is the tail alone; it is added to the bus as well so that
    // the meter counts it.
    std::fill_n(tail_.begin(), samples, 0.0f);
    reverb.Process(tail_.data(), frames);
    for (std::size_t i = 0; i < samples; ++i) {
      master_[i] += tail_[i];
      bus[i] += tail_[i];
    }
  }
  Measure(group, bus, frames);
}

void Mixer::Measure(int group, const float* bus, int frames) {
  const std::size_t samples = static_cast<std::size_t>(frames) * kOutputChannels;
  // Carries on from the buffer's earlier chunks; Publish clears it.
  float peak = peak_[group];
  double sum = 0.0;
  for (std::size_t i = 0; i < samples; ++i) {
    peak = std::max(peak, std::abs(bus[i]));
    sum += static_cast<double>(bus[i]) * bus[i];
  }
  peak_[group] = peak;
  const double mean = sum / static_cast<double>(samples);
  // Scaled by the chunk length, so the meter moves equally fast at any buffer size: 256 frames
  // give 1 - exp(-256 / 14400), about 1.8 % of the way to the new mean.
  const double follow = 1.0 - std::exp(-frames / (kRmsSeconds * kOutputRate));
  meanSquare_[group] += static_cast<float>((mean - meanSquare_[group]) * follow);
}

void Mixer::SetGroupPitch(int group, double pitch) {
  PitchShifter* shifter = shifters_[group];
  if (!shifter) return;
  const double before = shifter->pitch();
  // Taken before SetPitch, so it counts what was waiting under the old pitch.
  const std::int64_t inFlight = shifter->FramesInFlight();
  shifter->SetPitch(pitch);
  // Work is needed just when the pitch crosses 1.0: 1.2 to 1.3 stays inside the shifter, 1.0 to
  // 1.2 has to fill it, and 1.2 to 1.0 leaves it.
  if (before == shifter->pitch() || (before != 1.0 && shifter->pitch() != 1.0)) return;
  if (before == 1.0) {
    Prime(group, nullptr, true);
    return;
  }
  // Into the bypass: the voices go on from what was heard, not from what the shifter had taken in.
  for (Voice& v : voices_)
    if (v.group() == group && v.audible()) v.Rewind(static_cast<double>(inFlight) * v.step());
}

// Fills the shifter ahead of the output, so that sound comes out without waiting for its delay.
// With `only` set, that one voice is read, otherwise the group's audible voices; `handOver` also
// gives the shifter the sound the bypass would have played next. The group must have a shifter:
// callers check.
void Mixer::Prime(int g, Voice* only, bool handOver) {
  PitchShifter& shifter = *shifters_[g];
  if (shifter.pitch() == 1.0) return;  // passed straight through: nothing to fill
  // How many frames filling lets out depends on the pitch, not on the sound: learn it on silence.
  if (learnedPitch_[g] != shifter.pitch()) {
    std::fill(primeIn_.begin(), primeIn_.end(), 0.0f);
    for (int done = 0; done < kPrimeFrames; done += kMaxChunkFrames)
      shifter.Fill(primeIn_.data(), std::min(kMaxChunkFrames, kPrimeFrames - done));
    learnedPitch_[g] = shifter.pitch();
    learnedLetOut_[g] = shifter.Emitted();
    shifter.Clear();
  }
  // Then fill it for real from that many frames earlier, less the stretcher's lag: what comes out
  // next is where the voices stand.
  const std::int64_t rewind = std::max<std::int64_t>(0, learnedLetOut_[g] - shifter.ContentLag());
  // Asked again for each chunk, since a voice can run out during the fill.
  const auto filling = [&](Voice& v) { return only ? &v == only : v.group() == g && v.audible(); };
  // With 3000 frames let out and a lag of 1000, the rewind is 2000 output frames; at a step of 1.5
  // a voice goes back 3000 clip frames.
  for (Voice& v : voices_)
    if (filling(v)) v.Rewind(static_cast<double>(rewind) * v.step());
  // frame_ stands still in this loop: filling reads the clips ahead but takes no time on the
  // output timeline.
  for (int done = 0; done < kPrimeFrames; done += kMaxChunkFrames) {
    const int n = std::min(kMaxChunkFrames, kPrimeFrames - done);
    std::fill_n(primeIn_.begin(), n * kOutputChannels, 0.0f);
    for (Voice& v : voices_)
      if (filling(v) && v.Render(primeIn_.data(), frame_, n))
        status_.voices[&v - voices_.data()].endedGeneration.store(v.generation(), std::memory_order_release);
    // For the copy that follows: with a rewind of 1500, the chunk at done = 1024 copies from its
    // frame 476 into frame 0 of handOver_.
    shifter.Fill(primeIn_.data(), n);
    // The frames from where the voices stood are what the bypass would have let out next.
    const std::int64_t from = std::max<std::int64_t>(rewind, done),
                       to = std::min<std::int64_t>(rewind + PitchShifter::kCrossFadeFrames, done + n);
    if (handOver && from < to)
      std::copy(primeIn_.begin() + (from - done) * kOutputChannels,
                primeIn_.begin() + (to - done) * kOutputChannels,
                handOver_.begin() + (from - rewind) * kOutputChannels);
  }
  if (handOver) shifter.HandOver(handOver_.data(), PitchShifter::kCrossFadeFrames);
}

void Mixer::Render(float* out, int frames) {
  AudioCommand c;
  while (commands_.Pop(c)) Apply(c);
  // A request for 2500 frames runs as 1024, 1024 and 452; the commands applied above hold from the
  // first of them.
  for (int done = 0; done < frames;) {
    const int n = std::min(frames - done, kMaxChunkFrames);
    RenderChunk(out + done * kOutputChannels, n);
    done += n;
  }
  Publish(frames);
}

void Mixer::RenderChunk(float* out, int frames) {
  const std::size_t samples = static_cast<std::size_t>(frames) * kOutputChannels;
  std::fill_n(master_.begin(), samples, 0.0f);
  for (int g = 0; g < kMaxGroups; ++g)
    if (shifters_[g] || reverbs_[g]) std::fill_n(groupBus_[g].begin(), samples, 0.0f);
  for (Voice& v : voices_) {
    // A voice may be fading without being active; skipping it would cut the fade short.
    if (!v.active() && !v.fading()) continue;
    float* bus = BusOf(v);
    if (bus ? v.Render(bus, frame_, frames) : RenderPastReverb(v, v.group(), frames))
      status_.voices[&v - voices_.data()].endedGeneration.store(v.generation(), std::memory_order_release);
  }
  for (int g = 0; g < kMaxGroups; ++g) {
    if (!shifters_[g]) continue;
    const auto start = std::chrono::steady_clock::now();
    // Runs even when the bus is silent, so that sound held in the shifter still comes out.
    shifters_[g]->Process(groupBus_[g].data(), master_.data(), frames);
    shifterSeconds_[g] += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  for (int g = 0; g < kMaxGroups; ++g)
    if (reverbs_[g]) FinishReverbGroup(g, frames);
  // Runs once every group has been added, so it sees the whole sum; the device and the recording
  // then get the same samples.
  limiter_.Process(master_.data(), frames);
  std::copy_n(master_.begin(), samples, out);
  if (recordingOn_.load(std::memory_order_relaxed)) {
    const std::size_t pushed = recording_.PushAll({master_.data(), samples});
    if (pushed < samples)
      status_.droppedRecordFrames.fetch_add(static_cast<std::int64_t>((samples - pushed) / kOutputChannels),
                                            std::memory_order_relaxed);
  }
  // Moved last, because this chunk's voices are timed from its first frame.
  frame_ += frames;
}

void Mixer::Publish(int frames) {
  for (int g = 0; g < kMaxGroups; ++g) {
    GroupStatus& s = status_.groups[g];
    if (shifters_[g] && frames > 0) {
      // 1 ms spent in the shifter for a 256-frame buffer (5.3 ms) gives about 0.19.
      s.shifterLoad.store(static_cast<float>(shifterSeconds_[g] / FramesToSeconds(frames)),
                          std::memory_order_relaxed);
      shifterSeconds_[g] = 0.0;
    }
    if (!reverbs_[g]) continue;
    s.rms.store(std::sqrt(meanSquare_[g]), std::memory_order_relaxed);
    // Keep the highest until the main thread takes it: a meter drawn at 60 Hz misses no buffer's peak.
    float held = s.peak.load(std::memory_order_relaxed);
    // A failed exchange reloads held, so if the main thread takes the peak meanwhile, the test
    // runs again against the new value.
    while (peak_[g] > held && !s.peak.compare_exchange_weak(held, peak_[g], std::memory_order_relaxed)) {
    }
    peak_[g] = 0.0f;
  }
  bool fading = false;
  for (std::size_t i = 0; i < voices_.size(); ++i) {
    const Voice& v = voices_[i];
    fading = fading || v.fading();
    VoiceStatus& s = status_.voices[i];
    // A voice behind a pitch shifter is heard later than it is read: report what is heard.
    double heard = v.position();
    if (v.group() >= 0 && shifters_[v.group()])
      heard = std::max(0.0, heard - static_cast<double>(shifters_[v.group()]->FramesInFlight()) * v.step());
    // The position goes first: the release store of the generation then covers it for
    // AudioSource::time(), which reads them in the opposite order.
    s.position.store(heard, std::memory_order_relaxed);
    s.generation.store(v.generation(), std::memory_order_release);
  }
  status_.renderedFrames.store(frame_, std::memory_order_release);
  // A fading voice still reads the clip it was cut from; hold the retire line until it is done.
  if (!fading) status_.safeSequence.store(appliedSequence_, std::memory_order_release);
}

}  // namespace engine::audio
