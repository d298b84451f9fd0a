#pragma once
// A component that plays one clip: volume, rate (speed and pitch together), loop, play now or after
// a delay (exact to the sample), pause, stop, seek. It owns one voice of the mixer.
//
// Stop keeps the position set by the last seek (SetTime): the next Play starts there. A source
// started with PlayDelayed counts as playing from that call. Main thread only.
#include <cstdint>
#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioCommand.h"
#include "platform/core/Component.h"

namespace engine {

class AudioMixerGroup;

class AudioSource : public Component {
 public:
  ~AudioSource() override;

  const AudioClipPtr& clip() const { return clip_; }
  // Stops the source; the position goes back to the start.
  void SetClip(AudioClipPtr clip);
  float volume() const { return volume_; }
  // 1.0 is the clip as recorded; more is louder (the master bus keeps the sum from clipping).
  void SetVolume(float volume);
  float pitch() const { return pitch_; }
  // Playback rate: 1.2 plays 1.2 times as fast and that much higher.
  void SetPitch(float pitch);
  bool loop() const { return loop_; }
  void SetLoop(bool loop);
  const std::shared_ptr<AudioMixerGroup>& outputAudioMixerGroup() const { return group_; }
  // Routes the source through a group (its pitch shifter); null goes straight to the master bus.
  void SetOutputAudioMixerGroup(std::shared_ptr<AudioMixerGroup> group);

  // Starts at the position of the last seek (0 when there was none), in the next buffer.
  void Play();
  // Starts `delaySeconds` later on the mixer's timeline than Play would.
  void PlayDelayed(double delaySeconds);
  void Pause();
  void UnPause();
  void Stop();
  bool isPlaying() const;

  // Playback position in seconds (what has been heard, for a source behind a pitch shifter).
  double time() const;
  // Moves the playback position; the start of the next Play.
  void SetTime(double seconds);

  void OnDisable() override;
  void OnDestroy() override;

 private:
  enum class State { Stopped, Playing, Paused };

  // The voice slot in the open engine, claimed and brought up to date on first use; -1 when closed.
  int Voice();
  // Sends a command to this source's voice, when it has one in the open engine.
  void SendToVoice(audio::AudioCommand command);
  void StartVoice(std::int64_t delayFrames);
  // A source whose clip ran out stops by itself: notice it.
  void Refresh() const;
  void ReleaseVoice();

  AudioClipPtr clip_;
  float volume_ = 1.0f;
  float pitch_ = 1.0f;
  bool loop_ = false;
  std::shared_ptr<AudioMixerGroup> group_;
  int slot_ = -1;
  std::uint32_t epoch_ = 0;
  std::uint32_t generation_ = 0;
  mutable State state_ = State::Stopped;
  double seekFrames_ = 0.0;  // clip frames: the last seek, where Play starts
};

}  // namespace engine
