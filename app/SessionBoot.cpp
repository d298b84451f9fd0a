/*
 * Boots the whole game session and, with a song chosen by --play, steers it through one run. Start
 * creates the services, registers the scenes, hooks up input and hands over to the services' Init.
 * For a chosen song, a frame hook presses the start tile, and the run ends either when the result
 * screen opens or a set time after a miss. Both ways meet in End, which keeps one reason for
 * WriteReport.
 */
#include "app/SessionBoot.h"

#include "app/StartTilePress.h"
#include "data/loader/XLoader.h"
#include "data/storage/MainThread.h"
#include "gameplay/DevSwitches.h"
#include "gameplay/GamePlayCtrl.h"
#include "gameplay/PlayScene.h"
#include "gameplay/continue/ContinueLayout.h"
#include "gameplay/loading/LoadingPanel.h"
#include "gameplay/sound/PlaySceneSound.h"
#include "gameplay/tiles/TileData.h"
#include "gameplay/tiles/TilePool.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/RunReport.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/render/Sprite.h"
#include "platform/storage/BuildSettings.h"
#include "platform/storage/Resources.h"
#include "player/UserDataHelper.h"
#include "screens/coming/ComingSoonScreen.h"
#include "screens/menu/MenuScreens.h"
#include "screens/result/ResultLayout.h"
#include "session/ads/AdsManager.h"
#include "session/services/GameServices.h"
#include "session/soundfx/SoundFx.h"
#include "shell/navigation/SceneConstant.h"
#include "shell/navigation/ScreenTransition.h"
#include "songs/download/WebRequest.h"

namespace app {
namespace {

constexpr const char* kCataloguePath = "/data/Configs/mw4/songlist_global_v2.txt";
constexpr const char* kBuiltInCatalogue = "Embed/songlist_global_v2.txt";
constexpr const char* kMenuTune = "Music/MenuTune";
constexpr const char* kGenreFolder = "Genres";

// A missing resource gives null silently, while one that cannot be decoded is logged and gives the
// decoder's clip result.
engine::AudioClipPtr LoadClip(const char* name) {
  auto bytes = engine::Resources::LoadBytes(name);
  if (!bytes) return nullptr;
  auto decoded = engine::AudioClip::Decode(*bytes, name);
  if (!decoded) engine::Log::Error(decoded.error);
  return decoded.clip;
}

}  // namespace

// The services are built first because the code below writes to services_. False is returned only
// for an input script that does not load, and by then the services object already exists.
bool SessionBoot::Start() {
  BuildServices();
  // The play scene with its continue screen and loading panel; the menu layer, the home screen,
  // the result screen and the stand-ins of the screens that come later.
  engine::SceneManager::RegisterScene(game::SceneConstant::GamePlay, [](engine::Scene&) {
    // The sound and the continue screen are attached to the controller that this call returns, so
    // it has to come first.
    const auto objects = game::PlayScene::Build();
    game::PlaySceneSound::Build(objects.gamePlayCtrl);
    game::ContinueLayout::Build(objects.gamePlayCtrl);
    game::LoadingPanel::Build();
  });
  game::ResultLayout::Register();
  game::ComingSoonScreen::Register();
  game::MenuScreens::Install();
  if (!options_.inputScript.empty()) {
    std::string error;
    script_ = engine::InputScript::Load(options_.inputScript, &error);
    if (!script_) {
      std::fprintf(stderr, "lanesong: %s\n", error.c_str());
      return false;
    }
    // Pumped before the input system dispatches, so an event is seen in the frame its time is reached.
    scriptHook_ = engine::Engine::AddHook(engine::FramePhase::BeginFrame,
                                          [this] { script_->Pump(engine::Time::time); });
  }
  game::DevSwitches::autoPlay = options_.autoplay;
  // Without --play none of this is installed: the normal first screen opens, no run is ended from
  // here and WriteReport adds nothing.
  if (options_.playSongId) {
    services_->firstScreenOverride = [this] { PlayChosenSong(); };
    frameHook_ = engine::Engine::AddHook(engine::FramePhase::BeginFrame, [this] { BeginFrame(); });
    missed_ = game::GamePlayCtrl::OnGameMissTile.Subscribe(this, [this] {
      // Only the first miss sets the time, so further misses cannot postpone the end.
      if (!endAt_) endAt_ = engine::Time::time + kEndAfterMiss;
    });
    sceneChange_ = game::ScreenTransition::OnSceneChange.Subscribe(this, [this](const std::string& name) {
      // The result screen credits the run as it opens (in this frame's scene load).
      if (name == game::SceneConstant::Result) End("finished");
    });
  }
  // Comes last, so whatever it starts already finds the scenes registered and the first-screen
  // override in place.
  services_->Init();
  return true;
}

// The services are components of one object that is kept across scene loads; on an ordinary scene
// object they would go away with the first change of screen.
void SessionBoot::BuildServices() {
  engine::GameObject* root = engine::GameObject::Create("Services");
  engine::SceneManager::DontDestroyOnLoad(root);
  root->AddComponent<game::MainThread>();
  root->AddComponent<game::XLoader>();
  root->AddComponent<game::WebRequest>();
  root->AddComponent<game::UserDataHelper>();
  root->AddComponent<game::ScreenTransition>();
  root->AddComponent<game::AdsManager>();  // no ad network yet: no rewarded ad is ever ready
  auto* fx = root->AddComponent<game::SoundFx>();
  fx->sourceFx = root->AddComponent<engine::AudioSource>();
  fx->sourceBG = root->AddComponent<engine::AudioSource>();
  fx->bgSong = LoadClip(kMenuTune);
  services_ = root->AddComponent<game::GameServices>();
  // kCataloguePath brings its own leading slash, so the contentServer setting is joined to it
  // without a separator.
  services_->catalogue.songUrlDefault = engine::BuildSettings::Get("contentServer") + kCataloguePath;
  // A missing built-in catalogue leaves an empty text here and does not stop the boot.
  services_->catalogue.songTxt = engine::Resources::LoadText(kBuiltInCatalogue).value_or("");
  // One genre group per picture of the genre folder, named after it ("Genres/classical.svg": "classical").
  auto& genres = services_->catalogue._songGenreAssetData;
  for (const std::string& file : engine::Resources::ListFiles(kGenreFolder)) {
    // Cuts the extension at the last dot. A name without a dot is kept whole, because substr then
    // takes everything.
    const std::string name = std::string(kGenreFolder) + "/" + file.substr(0, file.find_last_of('.'));
    genres.allGenre.push_back(engine::Sprite::FromResource(name, {1.0f, 1.0f}));
  }
  // Runs after the loop, when the list of genre pictures is complete.
  genres.ReGenGenreFromSource();
}

// Runs in place of the first screen, and only when --play gave an id, which is why the option is
// dereferenced unchecked. An unknown id ends the run here, before any play scene is opened.
void SessionBoot::PlayChosenSong() {
  const game::SongDataModel* song = services_->catalogue.GetSongModelWithId(*options_.playSongId);
  if (!song) {
    engine::Log::Error("--play: no catalogue song with id " + std::to_string(*options_.playSongId));
    ended_ = true;
    endReason_ = "no such song";
    return;
  }
  services_->PlayGame(*song, game::GameMode::Normal, "play", game::SceneConstant::Songlist);
}

void SessionBoot::BeginFrame() {
  if (ended_) return;
  const double now = engine::Time::time;
  game::GamePlayCtrl* ctrl = game::GamePlayCtrl::instance;
  // The start tile shows once the song's files are in and the run has started.
  game::TileData* start = ctrl && ctrl->tilePool ? ctrl->tilePool->GetTileStart() : nullptr;
  // A start tile that exists but is hidden counts as absent, so the delay below does not begin
  // while the song is still loading.
  if (start && !start->gameObject()->activeInHierarchy()) start = nullptr;
  // Keeps the time of the first sighting; hiding and showing the tile again does not restart the
  // delay.
  if (start && !runStartedAt_) runStartedAt_ = now;
  if (start && !startPressed_ && now >= *runStartedAt_ + kStartTapDelay - 1e-9) {
    startPressed_ = true;
    PressStartTile(*ctrl, *start);
  }
  // Credit rather than End: on this path no result screen opens, so the reward has to be added
  // here.
  if (endAt_ && now >= *endAt_ - 1e-9) Credit("missed: no continue screen yet, ended 1 s after the miss");
}

void SessionBoot::End(const std::string& reason) {
  if (ended_) return;
  ended_ = true;
  endReason_ = reason;
}

// For a run that ends without the result screen. The flag is raised before anything is added, so a
// second call returns at once and the reward cannot be counted twice.
void SessionBoot::Credit(const std::string& reason) {
  if (ended_) return;
  End(reason);
  // What the result screen adds before it credits the run.
  game::SessionGameData& session = services_->sessionData;
  // One diamond per full hundred tiles and one experience point per tile: 250 tiles add 2 and 250,
  // while 99 add 0 and 99.
  session.diamondCollected += session.totalTile / 100;
  session.expCollected += session.totalTile;
  // Takes no arguments, so the amounts must already be in the session record when it is called.
  services_->RewardWhenGameFinish();
}

void SessionBoot::WriteReport() const {
  if (!options_.playSongId) return;
  auto& report = engine::RunReport::Root();
  const game::SessionGameData& s = services_->sessionData;
  nlohmann::ordered_json session;
  // The id is 0 when the run ended before a song was set, as with an unknown --play id.
  session["songId"] = s.song ? s.song->id : 0;
  session["placement"] = s.placement;
  session["gameMode"] = static_cast<int>(s.gameMode);
  session["score"] = s.score;
  session["star"] = s.star;
  session["totalTile"] = s.totalTile;
  session["diamondCollected"] = s.diamondCollected;
  session["expCollected"] = s.expCollected;
  session["playTime"] = s.playTime;
  session["continueCount"] = s.continueCount;
  report["session"] = session;
  report["endReason"] = ended_ ? endReason_ : "time limit";
  // The player section is left out when there is no user record, and its "song" entry when the
  // session has no song or the record holds no play of it.
  if (const game::UserDataHelper* helper = game::UserDataHelper::instance; helper && helper->user_data) {
    const game::UserDataModel& record = *helper->user_data;
    nlohmann::ordered_json player;
    player["diamond"] = record.diamond;
    player["exp"] = record.exp;
    player["total_tile"] = record.total_tile;
    if (const game::UserDataSong* entry = s.song ? record.GetSongPlayed(s.song->id) : nullptr)
      player["song"] = {{"id", entry->id},
                        {"score", entry->score},
                        {"star", entry->star},
                        {"total_tile", entry->total_tile},
                        {"lastTimePlayed", entry->lastTimePlayed}};
    report["player"] = player;
  }
  // An empty array stands in when nothing was logged, so a reader of the report always finds the
  // key.
  if (!report.contains("loading")) report["loading"] = nlohmann::ordered_json::array();
}

}  // namespace app
