/*
 * Looks up cover pictures by a key made from song and artist, trying the run's cache, then the
 * built-in resources, then the cover server. LoadCoverSprite is the way in and stores each outcome
 * in the shared map, a null one included, so later calls for that key end there. GetCoverFromCloud
 * does the loading and turns the answer into a sprite or null.
 */
#include "songs/covers/CResources.h"

#include <utility>

#include "content/loader/StorageNames.h"
#include "content/loader/TextureStorageReactive.h"
#include "platform/core/Log.h"
#include "platform/render/Texture.h"
#include "platform/render/TextureCache.h"
#include "platform/storage/BuildSettings.h"
#include "platform/storage/Resources.h"

namespace game {
namespace {

const std::string kArtistSeparator = "_";

}  // namespace

// Created on first use and shared by the whole class, so it does not depend on a component being
// alive.
std::map<std::string, CResources::Picture>& CResources::cSprites() {
  static std::map<std::string, Picture> sprites;
  return sprites;
}

// Values set before waking are kept; the build settings only fill empty ones.
void CResources::OnSingletonAwake() {
  if (coverURL.empty()) coverURL = engine::BuildSettings::Get("coverServer") + "/songinfo/cover?artist={0}";
  if (basicAuth.empty()) basicAuth = engine::BuildSettings::Get("coverBasicToken");
}

// Artist "A B" with song "C D" gives "Covers/CD_AB"; an empty song name gives "Covers/_AB".
// Built-in covers are found under this same key, so a changed format would miss them.
std::string CResources::CoverKey(const std::string& artist, const std::string& songName) {
  std::string key = "Covers/";
  for (const std::string* part : {&songName, &kArtistSeparator, &artist})
    for (const char c : *part)
      if (c != ' ') key += c;
  return key;
}

// Only the first {0} is filled in. The song is appended with "&", so coverURL must already contain
// a query.
std::string CResources::CoverAddress(const std::string& artist, const std::string& songName) const {
  std::string address = coverURL;
  if (const std::size_t at = address.find("{0}"); at != std::string::npos)
    address.replace(at, 3, StorageNames::PercentEncode(artist));
  if (!songName.empty()) address += "&song=" + StorageNames::PercentEncode(songName);
  return address;
}

// onCompleted is called without a check, so it must not be empty, and it may run before this
// method returns.
void CResources::LoadCoverSprite(const std::string& id, const std::string& artist,
                                 const std::string& songName, CoverCompletion onCompleted) {
  const std::string key = CoverKey(artist, songName);
  auto& sprites = cSprites();
  if (const auto cached = sprites.find(key); cached != sprites.end()) {
    onCompleted(id, cached->second);
    return;
  }
  if (engine::Resources::Exists(key)) {
    Picture builtIn = engine::Sprite::FromResource(key, {1.0f, 1.0f});
    sprites[key] = builtIn;
    onCompleted(id, builtIn);
    return;
  }
  // Calls for one key made before its first answer each start their own load, and each caller gets
  // the picture of its own load.
  GetCoverFromCloud(artist, songName, key, [id, key, onCompleted = std::move(onCompleted)](Picture cover) {
    auto& cache = cSprites();
    cache.emplace(key, cover);  // the first answer for a key stays
    onCompleted(id, std::move(cover));
  });
}

void CResources::GetCoverFromCloud(const std::string& artist, const std::string& songName,
                                   const std::string& key, std::function<void(Picture)> onCompleted) {
  auto loader = std::make_shared<TextureStorageReactive>();
  loader->SetFileName(key);
  loader->SetHeader("basicToken", basicAuth);
  const std::string address = CoverAddress(artist, songName);
  // Added before the load starts, so the answer finds its listener in place.
  loader->AddCompletedListener([key, address, onCompleted = std::move(onCompleted)](StorageReactive& done) {
    const auto& picture = static_cast<TextureStorageReactive&>(done);
    std::shared_ptr<engine::Texture> texture = picture.texture2D();
    const LoadType from = done.receiveData().loadType;
    if (from == LoadType::Error || !texture) {
      // Failure is passed on as null, which LoadCoverSprite caches as "no cover".
      onCompleted(nullptr);
      return;
    }
    if (from == LoadType::Embed) {  // a copy in the resources' storages: kept as it is
      onCompleted(engine::Sprite::FromTexture(std::move(texture), {1.0f, 1.0f}));
      return;
    }
    // Drawn by name from the device copy (a download is kept there), so a cover no screen shows
    // any more is released like the other pictures and read again when shown again.
    engine::TextureCache::AddFile(key, done.LocalPath(address), std::move(texture));
    // Looks the picture up by key, so it has to follow AddFile, which registers it under that key.
    onCompleted(engine::Sprite::FromResource(key, {1.0f, 1.0f}));
  });
  loader->OnStartLoadData(*this, address, kCoverTimeoutSeconds, StorageOption::Normal, true);
}

}  // namespace game
