/*
 * Moves a clip's decoded count forward after its samples are in place; the release store orders
 * the samples before the count.
 */
#include "platform/audio/ClipWriter.h"

#include <algorithm>

namespace engine::audio {

ClipWriter::ClipWriter(std::string name, int frequency, int channels, std::int64_t frames)
    : clip_(new AudioClip(std::move(name), frequency, channels, frames)) {}

void ClipWriter::Publish(std::int64_t frames) {
  written_ += std::clamp<std::int64_t>(frames, 0, room());
  clip_->decoded_.store(written_, std::memory_order_release);
}

void ClipWriter::Finish() {
  // Next() is derived from written_, so the fill has to run before written_ moves to the end.
  std::fill(Next(), clip_->data_.data() + clip_->data_.size(), StoredSample{0});
  written_ = clip_->frames_;
  clip_->decoded_.store(written_, std::memory_order_release);
}

void ClipWriter::EndHere() {
  clip_->Resize(written_);
  clip_->decoded_.store(written_, std::memory_order_release);
}

}  // namespace engine::audio
