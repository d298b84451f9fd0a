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
#include "session/services/GameServices.h"
#include "session/soundfx/SoundFx.h"
#include "shell/navigation/ScreenTransition.h"
#include "songs/download/WebRequest.h"

namespace game {
namespace {

constexpr const char* kCataloguePath = "/data/Configs/mw4/songlist_global_v2.txt";
constexpr const char* kBuiltInCatalogue = "Embed/songlist_global_v2.txt";
constexpr const char* kMenuTune = "Music/MenuTune";
constexpr const char* kGenreFolder = "Genres";

engine::AudioClipPtr LoadClip(const char* name) {
  auto bytes = engine::Resources::LoadBytes(name);
  if (!bytes) return nullptr;
  auto decoded = engine::AudioClip::Decode(*bytes, name);
  if (!decoded) engine::Log::Error(decoded.error);
  return decoded.clip;
}

}  // namespace

GameServices* SessionStartup::BuildServices() {
  engine::GameObject* root = engine::GameObject::Create("Services");
  engine::SceneManager::DontDestroyOnLoad(root);
  root->AddComponent<MainThread>();
  root->AddComponent<XLoader>();
  root->AddComponent<WebRequest>();
  root->AddComponent<UserDataHelper>();
  root->AddComponent<ScreenTransition>();
  root->AddComponent<AdsManager>();
  auto* fx = root->AddComponent<SoundFx>();
  fx->sourceFx = root->AddComponent<engine::AudioSource>();
  fx->sourceBG = root->AddComponent<engine::AudioSource>();
  fx->bgSong = LoadClip(kMenuTune);
  auto* services = root->AddComponent<GameServices>();
  services->catalogue.songUrlDefault = engine::BuildSettings::Get("contentServer") + kCataloguePath;
  services->catalogue.songTxt = engine::Resources::LoadText(kBuiltInCatalogue).value_or("");
  // One genre group per picture of the genre folder, named after it ("Genres/classical.svg": "classical").
  auto& genres = services->catalogue._songGenreAssetData;
  for (const std::string& file : engine::Resources::ListFiles(kGenreFolder)) {
    const std::string name = std::string(kGenreFolder) + "/" + file.substr(0, file.find_last_of('.'));
    genres.allGenre.push_back(engine::Sprite::FromResource(name, {1.0f, 1.0f}));
  }
  genres.ReGenGenreFromSource();
  return services;
}

}  // namespace game
