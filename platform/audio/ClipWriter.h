#pragma once
// Fills a clip that is already playing: a decoder writes stored samples straight into the clip
// behind its decoded count, and publishing moves the count over them, so a reader never sees a
// frame before it is final. The writer's thread may be any one thread; readers (the mixer) read
// only below the published count.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/audio/AudioClip.h"

namespace engine::audio {

class ClipWriter {
 public:
  // A clip of `frames` frames, none of them decoded yet.
  ClipWriter(std::string name, int frequency, int channels, std::int64_t frames);

  AudioClipPtr clip() const { return clip_; }
  // Room for room() interleaved frames, the clip's next ones, written in place.
  StoredSample* Next() { return clip_->data_.data() + (written_ + AudioClip::kPadFrames) * clip_->channels_; }
  // Frames not yet written.
  std::int64_t room() const { return clip_->frames_ - written_; }
  // The next `frames` frames (at most room()) are final and become readable.
  void Publish(std::int64_t frames);
  // Whatever was never written stays silent; the whole clip becomes readable.
  void Finish();
  // The clip ends after the frames written so far. Only before anybody else holds the clip: its
  // length is read without a lock.
  void EndHere();
  bool complete() const { return written_ == clip_->frames_; }
  // True when the writer holds the only reference: nobody can play the clip any more.
  bool Abandoned() const { return clip_.use_count() == 1; }

 private:
  std::shared_ptr<AudioClip> clip_;
  std::int64_t written_ = 0;
};

}  // namespace engine::audio
