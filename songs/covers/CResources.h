#pragma once
// Finds a song's or an artist's cover: a memory cache for the run, then the pictures built into the
// app (resources under "Covers/"), then the cover server, whose answer the content loader keeps on
// the device. A missing cover is remembered as none and asked for once per run. A cover from the
// server or the device is drawn by its key from the device copy: its texture goes when no screen
// has shown it lately and is read again from the copy when shown again (`TextureCache::AddFile`).
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/core/SingletonComponent.h"
#include "platform/render/Sprite.h"

namespace game {

class CResources : public engine::SingletonComponent<CResources> {
 public:
  using Picture = std::shared_ptr<engine::Sprite>;
  using CoverCompletion = std::function<void(const std::string& id, Picture cover)>;

  static constexpr double kCoverTimeoutSeconds = 30;

  // The cover server's address with {0} for the artist; read from the build settings on wake.
  std::string coverURL;
  // Sent as the header "basicToken"; never logged.
  std::string basicAuth;
  // Shown while loading and when there is no cover.
  Picture defaultCover = engine::Sprite::FromResource("Covers/DefaultCover", {1.0f, 1.0f});

  // By cover key, for the app's lifetime (the sprites, not their textures); a null entry: that key
  // has no cover.
  static std::map<std::string, Picture>& cSprites();

  // "Covers/" + songName + "_" + artist, spaces removed.
  static std::string CoverKey(const std::string& artist, const std::string& songName);

  // Calls onCompleted(id, cover or null), at once when the cover is cached or built in. `id` comes
  // back unchanged so a recycled cell can drop an answer for a song it no longer shows.
  void LoadCoverSprite(const std::string& id, const std::string& artist, const std::string& songName,
                       CoverCompletion onCompleted);
  void GetCoverFromCloud(const std::string& artist, const std::string& songName, const std::string& key,
                         std::function<void(Picture)> onCompleted);

  // The cover request's address for an artist and an optional song, values percent-encoded.
  std::string CoverAddress(const std::string& artist, const std::string& songName) const;

 protected:
  void OnSingletonAwake() override;
};

}  // namespace game
