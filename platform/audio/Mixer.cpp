#include "platform/audio/Mixer.h"

#include <algorithm>

#include "platform/audio/PitchShifter.h"

namespace engine::audio {

Mixer::Mixer(SpscRing<AudioCommand>& commands, MixerStatus& status, SpscRing<float>& recording,
             std::atomic<bool>& recordingOn)
    : commands_(commands),
      status_(status),
      recording_(recording),
      recordingOn_(recordingOn),
      master_(kMaxChunkFrames * kOutputChannels),
      primeIn_(kMaxChunkFrames * kOutputChannels),
      handOver_(PitchShifter::kCrossFadeFrames * kOutputChannels) {
  for (auto& bus : groupBus_) bus.assign(kMaxChunkFrames * kOutputChannels, 0.0f);
}

void Mixer::Apply(const AudioCommand& c) {
  appliedSequence_ = c.sequence;
  if (c.type == CommandType::AttachGroup) {
    shifters_[c.group] = c.shifter;
    learnedPitch_[c.group] = 0.0;
    return;
  }
  if (c.type == CommandType::SetGroupPitch) {
    SetGroupPitch(c.group, c.value);
    return;
  }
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
      break;
  }
}

PitchShifter* Mixer::ShifterOf(const Voice& v) const {
  return v.group() >= 0 ? shifters_[v.group()] : nullptr;
}

void Mixer::SetGroupPitch(int group, double pitch) {
  PitchShifter* shifter = shifters_[group];
  if (!shifter) return;
  const double before = shifter->pitch();
  const std::int64_t inFlight = shifter->FramesInFlight();
  shifter->SetPitch(pitch);
  if (before == shifter->pitch() || (before != 1.0 && shifter->pitch() != 1.0)) return;
  if (before == 1.0) {
    Prime(group, nullptr, true);
    return;
  }
  // Into the bypass: the voices go on from what was heard, not from what the shifter had taken in.
  for (Voice& v : voices_)
    if (v.group() == group && v.audible()) v.Rewind(static_cast<double>(inFlight) * v.step());
}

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
  const auto filling = [&](Voice& v) { return only ? &v == only : v.group() == g && v.audible(); };
  for (Voice& v : voices_)
    if (filling(v)) v.Rewind(static_cast<double>(rewind) * v.step());
  for (int done = 0; done < kPrimeFrames; done += kMaxChunkFrames) {
    const int n = std::min(kMaxChunkFrames, kPrimeFrames - done);
    std::fill_n(primeIn_.begin(), n * kOutputChannels, 0.0f);
    for (Voice& v : voices_)
      if (filling(v) && v.Render(primeIn_.data(), frame_, n))
        status_.voices[&v - voices_.data()].endedGeneration.store(v.generation(), std::memory_order_release);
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
  for (int done = 0; done < frames;) {
    const int n = std::min(frames - done, kMaxChunkFrames);
    RenderChunk(out + done * kOutputChannels, n);
    done += n;
  }
  Publish();
}

void Mixer::RenderChunk(float* out, int frames) {
  const std::size_t samples = static_cast<std::size_t>(frames) * kOutputChannels;
  std::fill_n(master_.begin(), samples, 0.0f);
  for (int g = 0; g < kMaxGroups; ++g)
    if (shifters_[g]) std::fill_n(groupBus_[g].begin(), samples, 0.0f);
  for (Voice& v : voices_) {
    if (!v.active() && !v.fading()) continue;
    const int g = v.group();
    float* bus = g >= 0 && shifters_[g] ? groupBus_[g].data() : master_.data();
    if (v.Render(bus, frame_, frames))
      status_.voices[&v - voices_.data()].endedGeneration.store(v.generation(), std::memory_order_release);
  }
  for (int g = 0; g < kMaxGroups; ++g)
    if (shifters_[g]) shifters_[g]->Process(groupBus_[g].data(), master_.data(), frames);
  limiter_.Process(master_.data(), frames);
  std::copy_n(master_.begin(), samples, out);
  if (recordingOn_.load(std::memory_order_relaxed)) {
    const std::size_t pushed = recording_.PushAll({master_.data(), samples});
    if (pushed < samples)
      status_.droppedRecordFrames.fetch_add(static_cast<std::int64_t>((samples - pushed) / kOutputChannels),
                                            std::memory_order_relaxed);
  }
  frame_ += frames;
}

void Mixer::Publish() {
  bool fading = false;
  for (std::size_t i = 0; i < voices_.size(); ++i) {
    const Voice& v = voices_[i];
    fading = fading || v.fading();
    VoiceStatus& s = status_.voices[i];
    // A voice behind a pitch shifter is heard later than it is read: report what is heard.
    double heard = v.position();
    if (v.group() >= 0 && shifters_[v.group()])
      heard = std::max(0.0, heard - static_cast<double>(shifters_[v.group()]->FramesInFlight()) * v.step());
    s.position.store(heard, std::memory_order_relaxed);
    s.generation.store(v.generation(), std::memory_order_release);
  }
  status_.renderedFrames.store(frame_, std::memory_order_release);
  // A fading voice still reads the clip it was cut from; hold the retire line until it is done.
  if (!fading) status_.safeSequence.store(appliedSequence_, std::memory_order_release);
}

}  // namespace engine::audio
