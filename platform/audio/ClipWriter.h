#pragma once
// Fills a clip that is already playing: a decoder writes float frames into the writer's stage, and
// publishing stores them behind the clip's decoded count, so a reader never sees a frame before it
// is final. The writer's thread may be
// any one thread; readers (the mixer) read only below the published count.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace engine::audio {

class ClipWriter {
 public:
  // A clip of `frames` frames, none of them decoded yet.
  ClipWriter(std::string name, int frequency, int channels, std::int64_t frames);

  AudioClipPtr clip() const { return clip_; }
  // Room for `frames` interleaved float frames (at most room()), the clip's next ones.
  float* Stage(std::int64_t frames);
  // Frames not yet written.
  std::int64_t room() const { return clip_->frames_ - written_; }
  // The next `frames` staged frames (of the last Stage) are stored and become readable.
  void Publish(std::int64_t frames);
  // Whatever was never written stays silent; the whole clip becomes readable.
  void Finish();
  bool complete() const { return written_ == clip_->frames_; }
  // True when the writer holds the only reference: nobody can play the clip any more.
  bool Abandoned() const { return clip_.use_count() == 1; }

 private:
  StoredSample* Next() { return clip_->data_.data() + (written_ + AudioClip::kPadFrames) * clip_->channels_; }

  std::shared_ptr<AudioClip> clip_;
  std::int64_t written_ = 0;
  std::vector<float> stage_;
  std::int64_t stageUsed_ = 0;  // frames of the stage already published
};

}  // namespace engine::audio
