/*
 * Turns raw bytes into the content of three loaders and hands it back to their callers. Decode
 * gets built-in, device and downloaded bytes alike, and a null from it makes the load treat that
 * source as failed. The accessors cast the current receiveData() content to their own kind, so
 * with no content they give an empty result.
 */
#include "content/loader/BytesStorageReactive.h"
#include "content/loader/MediaStorageReactive.h"
#include "content/loader/TextureStorageReactive.h"
#include "platform/core/Log.h"

namespace game {

std::string MediaType::GetMediaExtension() const {
  switch (audioType) {
    case AudioType::MPEG:
      return ".mp3";
    case AudioType::OGGVORBIS:
      return ".ogg";
    case AudioType::WAV:
      return ".wav";
    case AudioType::Unknown:
      break;
  }
  return {};
}

// The reference points into the content held by receiveData(), so copy the bytes if they must
// outlive the next load. The static empty vector gives the other case something that stays valid.
const std::vector<std::uint8_t>& BytesStorageReactive::bytes() const {
  static const std::vector<std::uint8_t> none;
  const auto* data = dynamic_cast<const BytesData*>(receiveData().data.get());
  return data ? data->bytes : none;
}

std::shared_ptr<const StorageData> BytesStorageReactive::Decode(const std::vector<std::uint8_t>& bytes) {
  auto data = std::make_shared<BytesData>();
  data->bytes = bytes;
  return data;
}

engine::AudioClipPtr MediaStorageReactive::clip() const {
  const auto* data = dynamic_cast<const MediaData*>(receiveData().data.get());
  return data ? data->clip : nullptr;
}

std::shared_ptr<const StorageData> MediaStorageReactive::Decode(const std::vector<std::uint8_t>& bytes) {
  // cloudUrl() is passed even when the bytes came from a built-in or device copy.
  engine::AudioClipResult decoded = engine::AudioClip::Decode(bytes, cloudUrl());
  if (!decoded) {
    engine::Log::Warning(decoded.error);
    return nullptr;
  }
  auto data = std::make_shared<MediaData>();
  data->clip = std::move(decoded.clip);
  return data;
}

// The caller shares ownership, so the picture survives a later load replacing the content.
std::shared_ptr<engine::Texture> TextureStorageReactive::texture2D() const {
  const auto* data = dynamic_cast<const TextureData*>(receiveData().data.get());
  return data ? data->texture2D : nullptr;
}

std::shared_ptr<const StorageData> TextureStorageReactive::Decode(const std::vector<std::uint8_t>& bytes) {
  auto texture = engine::Texture::FromEncodedBytes(bytes);
  if (!texture) return nullptr;
  auto data = std::make_shared<TextureData>();
  data->texture2D = std::move(texture);
  return data;
}

}  // namespace game
