#include "platform/audio/ClipWriter.h"

#include <algorithm>

namespace engine::audio {

ClipWriter::ClipWriter(std::string name, int frequency, int channels, std::int64_t frames)
    : clip_(new AudioClip(std::move(name), frequency, channels, frames)) {}

float* ClipWriter::Stage(std::int64_t frames) {
  stage_.resize(static_cast<std::size_t>(std::clamp<std::int64_t>(frames, 0, room()) * clip_->channels_));
  stageUsed_ = 0;
  return stage_.data();
}

void ClipWriter::Publish(std::int64_t frames) {
  const std::int64_t staged = static_cast<std::int64_t>(stage_.size()) / clip_->channels_ - stageUsed_;
  frames = std::clamp<std::int64_t>(frames, 0, std::min(room(), staged));
  const auto from = stage_.begin() + stageUsed_ * clip_->channels_;
  std::transform(from, from + frames * clip_->channels_, Next(), &AudioClip::ToStored);
  stageUsed_ += frames;
  written_ += frames;
  clip_->decoded_.store(written_, std::memory_order_release);
}

void ClipWriter::Finish() {
  std::fill(Next(), clip_->data_.data() + clip_->data_.size(), StoredSample{0});
  written_ = clip_->frames_;
  clip_->decoded_.store(written_, std::memory_order_release);
}

}  // namespace engine::audio
