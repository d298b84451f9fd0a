/*
 * Builds the session's long-lived objects in code, one root object per service, and fills in what
 * SoundFx and GameServices need: audio sources, clips, the catalogue's address and built-in text,
 * and the genre pictures. It does not start the catalogue or the player record; InitGameManager
 * does that later, by calling GameServices::Init after its waits.
 */
#include "session/startup/SessionStartup.h"

#include "data/loader/XLoader.h"
#include "data/storage/MainThread.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/render/Sprite.h"
#include "platform/storage/BuildSettings.h"
#include "platform/storage/Resources.h"
#include "player/UserDataHelper.h"
#include "session/ads/AdsManager.h"
#include "session/ads/AnalyticHelper.h"
#include "session/config/RemoteConfigService.h"
#include "session/l10n/LocationService.h"
#include "session/notify/LocalPushService.h"
#include "session/notify/MessageHelper.h"
#include "session/services/GameServices.h"
#include "session/soundfx/SoundFx.h"
#include "session/startup/InitGameManager.h"
#include "session/startup/LoadingSplash.h"
#include "shell/navigation/ScreenTransition.h"
#include "songs/covers/CResources.h"
#include "songs/download/WebRequest.h"

namespace game {
namespace {

constexpr const char* kCataloguePath = "/data/Configs/mw4/songlist_global_v2.txt";
constexpr const char* kBuiltInCatalogue = "Embed/songlist_global_v2.txt";
constexpr const char* kMenuTune = "Music/MenuTune";
constexpr const char* kMissSound = "Sfx/MissTile";  // made by tools/make-miss-sound
constexpr const char* kGenreFolder = "Genres";

// Gives null when the resource is absent, without a log line; a decode failure is logged and
// whatever clip the decoder gave is returned. Start-up goes on either way.
engine::AudioClipPtr LoadClip(const char* name) {
  auto bytes = engine::Resources::LoadBytes(name);
  if (!bytes) return nullptr;
  auto decoded = engine::AudioClip::Decode(*bytes, name);
  if (!decoded) engine::Log::Error(decoded.error);
  return decoded.clip;
}

// A service on a root object of its own, kept across scene loads: a duplicate singleton that removes
// its object takes nothing else with it.
template <class T>
T* AddService(const char* name) {
  engine::GameObject* object = engine::GameObject::Create(name);
  engine::SceneManager::DontDestroyOnLoad(object);
  return object->AddComponent<T>();
}

}  // namespace

GameServices* SessionStartup::BuildServices() {
  LoadingSplash::Register();
  AddService<MainThread>("MainThread");
  AddService<XLoader>("XLoader");
  AddService<WebRequest>("WebRequest");
  AddService<CResources>("CResources");
  AddService<UserDataHelper>("UserDataHelper");
  AddService<ScreenTransition>("ScreenTransition");
  AddService<RemoteConfigService>("RemoteConfigService");
  AddService<LocationService>("LocationService");
  AddService<LocalPushService>("LocalPushService");
  AddService<MessageHelper>("MessageHelper");
  AddService<AnalyticHelper>("AnalyticHelper");
  AddService<AdsManager>("AdsManager");
  auto* fx = AddService<SoundFx>("SoundFx");
  // Two sources, because PlaySoundFX stops its source before each effect; on a shared one a miss
  // would cut off the menu music.
  fx->sourceFx = fx->gameObject()->AddComponent<engine::AudioSource>();
  fx->sourceBG = fx->gameObject()->AddComponent<engine::AudioSource>();
  fx->bgSong = LoadClip(kMenuTune);
  // The miss handler reads missTile when a tile is missed, so it can be filled in after the
  // component is added.
  fx->missTile = LoadClip(kMissSound);
  auto* services = AddService<GameServices>("GameServices");
  // The path begins with a slash, so the contentServer setting is expected without one at its end.
  services->catalogue.songUrlDefault = engine::BuildSettings::Get("contentServer") + kCataloguePath;
  // A missing built-in catalogue becomes an empty text and does not stop start-up.
  services->catalogue.songTxt = engine::Resources::LoadText(kBuiltInCatalogue).value_or("");
  // One genre group per picture of the genre folder, named after it ("Genres/classical.svg": "classical").
  auto& genres = services->catalogue._songGenreAssetData;
  for (const std::string& file : engine::Resources::ListFiles(kGenreFolder)) {
    // The cut is at the last dot, so "a.b.svg" gives "Genres/a.b"; a name without a dot is kept
    // whole.
    const std::string name = std::string(kGenreFolder) + "/" + file.substr(0, file.find_last_of('.'));
    genres.allGenre.push_back(engine::Sprite::FromResource(name, {1.0f, 1.0f}));
  }
  genres.ReGenGenreFromSource();
  AddService<InitGameManager>("InitGameManager");
  return services;
}

}  // namespace game
