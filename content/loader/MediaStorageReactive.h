#pragma once
// The versioned loader of an audio clip (MP3 by default, OGG or WAV).
#include <string>

#include "content/loader/StorageReactive.h"

namespace game {

class MediaStorageReactive : public StorageReactive {
 public:
  MediaStorageReactive() = default;
  explicit MediaStorageReactive(std::string prefixStorage, MediaType mediaType = MediaType::MP3)
      : StorageReactive(std::move(prefixStorage)), mediaType_(mediaType) {}

  MediaType mediaType() const { return mediaType_; }
  // The loaded clip; null before a successful load.
  engine::AudioClipPtr clip() const;

 protected:
  std::shared_ptr<const StorageData> Decode(const std::vector<std::uint8_t>& bytes) override;
  const char* KindName() const override { return "audio clip"; }

 private:
  MediaType mediaType_ = MediaType::MP3;
};

}  // namespace game
