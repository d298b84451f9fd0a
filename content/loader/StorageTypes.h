#pragma once
// What a versioned load yields: where it came from, its message and the loaded content.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/render/Texture.h"

namespace game {

enum class LoadType : std::int32_t { Cloud = 0, Local = 1, Embed = 2, Error = 3 };

struct StorageOption {
  bool cloudOnly = false;          // only the network: no built-in or device copy
  bool forceCloud = false;         // the network first, even when a device copy exists
  bool autoEmbedOnEditor = false;  // an authoring-time option; the game ignores it
  bool needSaveLocal = false;      // keep a downloaded file on the device

  static const StorageOption Normal;
  static const StorageOption NeedEmBed;
  static const StorageOption CloudPrioritized;
  static const StorageOption CloudOnly;
};
inline constexpr StorageOption StorageOption::Normal{false, false, false, true};
inline constexpr StorageOption StorageOption::NeedEmBed{false, false, true, true};
inline constexpr StorageOption StorageOption::CloudPrioritized{false, true, false, true};
inline constexpr StorageOption StorageOption::CloudOnly{true, true, false, false};

// The loaded content; each loader yields one kind.
struct StorageData {
  virtual ~StorageData() = default;
};
struct BytesData : StorageData {
  std::vector<std::uint8_t> bytes;
};
struct MediaData : StorageData {
  engine::AudioClipPtr clip;
};
struct TextureData : StorageData {
  std::shared_ptr<engine::Texture> texture2D;
};

struct ReceiveData {
  LoadType loadType = LoadType::Error;
  std::string message;
  std::shared_ptr<const StorageData> data;
};

enum class AudioType { Unknown, MPEG, OGGVORBIS, WAV };

struct MediaType {
  bool isMediaType = true;
  AudioType audioType = AudioType::MPEG;

  // ".mp3", ".ogg", ".wav", or the empty text for another format.
  std::string GetMediaExtension() const;

  static const MediaType MP3;
  static const MediaType OGG;
  static const MediaType WAV;
};
inline constexpr MediaType MediaType::MP3{true, AudioType::MPEG};
inline constexpr MediaType MediaType::OGG{true, AudioType::OGGVORBIS};
inline constexpr MediaType MediaType::WAV{true, AudioType::WAV};

}  // namespace game
