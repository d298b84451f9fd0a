/*
 * Runs one launch of the game from its parsed options. Start builds the services and then leaves
 * hooks and subscriptions behind that do the rest frame by frame. The options that choose what
 * opens first do it by replacing services_->firstScreenOverride, so the order of those assignments
 * decides which one wins. A run that finishes by itself sets ended_ and endReason_, which End and
 * Credit set only once; WriteReport reads them, with the state the hooks gathered, after the run.
 */
#include "app/GameRunner.h"

#include <cstdio>
#include <utility>

#include "app/GameScenes.h"
#include "app/InstrumentRun.h"
#include "app/StartTilePress.h"
#include "data/config/DevSwitches.h"
#include "data/config/RemoteConfig.h"
#include "data/loader/TextAsset.h"
#include "gameplay/GamePlayCtrl.h"
#include "gameplay/replay/ReplayRun.h"
#include "gameplay/tiles/TileData.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/RunReport.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/input/InputSystem.h"
#include "platform/storage/AppInfo.h"
#include "platform/storage/DiskFile.h"
#include "platform/storage/Resources.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/ScreenManager.h"
#include "player/FacebookManager.h"
#include "player/UserDataHelper.h"
#include "screens/calibration/CalibrationOffer.h"
#include "screens/developer/DevPanelPopup.h"
#include "screens/importstatus/ImportStatusLayout.h"
#include "screens/instruments/InstrumentChoice.h"
#include "screens/menu/MenuScreen.h"
#include "screens/songlist/SonglistScrollView.h"
#include "session/config/RemoteConfigService.h"
#include "session/l10n/Localization.h"
#include "session/l10n/LocationService.h"
#include "session/notify/LocalPushService.h"
#include "session/online/OnlineServices.h"
#include "session/services/GameServices.h"
#include "session/services/PlaySessionServices.h"
#include "session/startup/InitGameManager.h"
#include "session/startup/SessionStartup.h"
#include "shell/navigation/SceneConstant.h"
#include "shell/navigation/ScreenTransition.h"
#include "songs/download/WebRequest.h"
#include "songs/mysongs/MySongLibrary.h"

namespace app {

GameRunner::GameRunner(const Options& options) : options_(options) {}

GameRunner::~GameRunner() = default;

bool GameRunner::Start() {
  // Set before the services are built, so that whatever reads it during BuildServices already sees
  // the chosen language.
  game::LocationService::languageOverride = options_.language;
  services_ = game::SessionStartup::BuildServices();
  // A built-in song plays from the resources whenever the data folder holds no copy of it, so a
  // read-only data folder (which can take no copy) still plays it without the server.
  StartMySongs();
  // The lookup goes through mySongs_, so it is installed only after StartMySongs has made the
  // library. A stored own song comes first, then a song embedded in the resources; the empty
  // result means neither has the file.
  game::WebRequest::builtInFile = [this](const std::string& fileName) -> std::optional<std::string> {
    // The player's own songs are read where they are stored.
    if (auto stored = mySongs_->StoredFile(fileName)) return stored;
    // Asked for on each call rather than kept, since there may be no play session at that moment;
    // then only the stored songs can answer.
    game::PlaySessionServices* session = game::PlaySessionServices::current;
    const game::TextAsset* embedded = session ? session->TryGetEmbedData(fileName) : nullptr;
    if (!embedded || embedded->resourceName.empty()) return std::nullopt;
    return engine::Resources::Find(embedded->resourceName);
  };
  game::OnlineServices::Build({options_.devAccount, options_.answerConfirm});
  if (options_.signIn)
    signInHook_ = engine::Engine::AddHook(engine::FramePhase::BeginFrame, [this] { SignInOnce(); });
  RegisterGameScenes();
  replays_.emplace(options_.headless);
  replays_->videoMaker = [this](const std::string& replay, game::Replays::VideoDone done) {
    videoChild_.Make(replay, std::move(done));
  };
  if (!options_.inputScript.empty()) {
    std::string error;
    const engine::FileReadResult read =
        engine::DiskFile::Read(options_.inputScript, engine::file_limits::kAnyFile);
    if (!read.bytes) {
      std::fprintf(stderr, "lanesong: --input: input script: %s\n", read.error.c_str());
      return false;
    }
    std::string inputs;
    // Split takes the pause and push events out and leaves the remaining lines in `inputs`. If it
    // fails, Parse is skipped and script_ stays empty, so the single check below reports the error
    // of either step.
    appEvents_ = AppEvents::Split(*read.bytes, &inputs, &error);
    if (appEvents_) script_ = engine::InputScript::Parse(inputs, &error);
    if (!script_) {
      std::fprintf(stderr, "lanesong: --input: %s\n", error.c_str());
      return false;
    }
    // Pumped before the input system dispatches, so an event is seen in the frame its time is reached.
    scriptHook_ = engine::Engine::AddHook(engine::FramePhase::BeginFrame, [this] {
      script_->Pump(engine::Time::time);
      appEvents_->Pump(engine::Time::time);
    });
  }
  game::DevSwitches::SetForRun(game::DevSwitch::AutoPlay, options_.autoplay);
  developerKey_ = engine::InputSystem::onKeyDown.Subscribe(this, [](const std::string& key) {
    if (key == "f12") game::DevPanelPopup::Open();
  });
  // The song takes the place of the first screen. BeginFrame then presses the start tile and
  // watches the miss deadline, while the two subscriptions note how the run finishes.
  if (options_.playSongId) {
    services_->firstScreenOverride = [this] { PlayChosenSong(); };
    frameHook_ = engine::Engine::AddHook(engine::FramePhase::BeginFrame, [this] { BeginFrame(); });
    tapLog_.Start();
    // Only the first miss sets the deadline: with misses at 12.0 and 12.4 s the run still ends at
    // 13.0 s.
    missed_ = game::GamePlayCtrl::OnGameMissTile.Subscribe(this, [this] {
      if (!endAt_) endAt_ = engine::Time::time + kEndAfterMiss;
    });
    // This calls End and not Credit, because crediting here as well would reward the same run
    // twice.
    sceneChange_ = game::ScreenTransition::OnSceneChange.Subscribe(this, [this](const std::string& name) {
      // The result screen credits the run as it opens (in this frame's scene load).
      if (name == game::SceneConstant::Result) End("finished");
    });
  }
  // Assigned after the --play override, so when both options are given the screen opens and not
  // the song.
  if (options_.openScreen) services_->firstScreenOverride = [this] { OpenChosenScreen(); };
  // A player's own windowed start; a scripted, headless or directed run only when asked.
  const bool ownStart = !options_.headless && options_.inputScript.empty() && !options_.playSongId &&
                        !options_.openScreen && options_.instrument.empty();
  if (ownStart || options_.offerCalibration) calibrationOffer_ = game::CalibrationOffer::Arm();
  // With --play or --open the files are still imported by StartMySongs, but firstScreenReached_
  // then stays false and OpenFirstImported never starts one of them.
  if (!options_.importFiles.empty() && !options_.playSongId && !options_.openScreen)
    services_->firstScreenOverride = [this] {
      // The imports may have ended before this point or may still be running. OpenFirstImported
      // copes with both, as it is called again after each result.
      firstScreenReached_ = true;
      OpenFirstImported();
    };
  rowsHook_ = engine::Engine::AddHook(engine::FramePhase::EndFrame, [this] { instrumentRun_.SampleRows(); });
  if (!options_.instrument.empty()) {
    // Keeps whichever override was set above, possibly none, to run once the instrument is
    // selected. This step must therefore stay after the other assignments, or it would be replaced
    // and the instrument never loaded.
    std::function<void()> next = services_->firstScreenOverride;
    services_->firstScreenOverride = [this, next] { SelectInstrument(next); };
  }
  if (game::InitGameManager* startup = game::InitGameManager::Instance)
    startup->menuShown = [] { return game::MenuScreen::loaded; };
  if (options_.exitAtHome)
    homeHook_ = engine::Engine::AddHook(engine::FramePhase::EndFrame, [this] {
      if (ended_) return;
      // The list's cells are made as it starts and fill their texts as they start, a frame later.
      if (!HomeIsInteractive()) {
        // A popup, a fade or a change of screen starts the wait over, so the two usable frames
        // must follow one another.
        homeListSince_.reset();
      } else if (!homeListSince_) {
        homeListSince_ = engine::Time::frameCount;
      } else {
        // This is the second usable frame in a row: a list usable from frame 240 gives a
        // homeFrame_ of 241.
        homeFrame_ = engine::Time::frameCount;
        End("home");
      }
    });
  return true;
}

// Needs services_, whose catalogue the library works on. The argument files start importing here,
// before start-up has reached its first screen, which is why opening the imported song is left to
// OpenFirstImported.
void GameRunner::StartMySongs() {
  // Headless, an import runs on the main thread, so the frame it ends in does not depend on the machine.
  game::MySongImporter::SetBackgroundWork(!options_.headless);
  mySongs_ = std::make_unique<game::MySongLibrary>(services_->catalogue, engine::AppInfo::DataFolder());
  // Before the first import, which the folder's loose files may start.
  game::ImportStatusLayout::Build();
  importTimes_.Start();
  // Clears what the player record holds for song `id`, both its results and its favourite mark,
  // and saves the record locally. Without a loaded record there is nothing to clear.
  mySongs_->forgetBest = [](std::int32_t id) {
    game::UserDataHelper* helper = game::UserDataHelper::instance;
    if (!helper || !helper->user_data) return;
    std::erase_if(helper->user_data->song_data, [id](const game::UserDataSong& s) { return s.id == id; });
    helper->user_data->RemoveSongFavorite(id);
    helper->SaveLocal();
  };
  mySongs_->Load();
  // The files of one drop arrive one by one in the same frame: imported together, they show as "1 of
  // 3", "2 of 3"… rather than each as "1 of 1".
  dropped_ = engine::InputSystem::onFileDropped.Subscribe(
      this, [this](const std::string& path) { droppedThisFrame_.push_back(path); });
  // The list is emptied as it is handed over, so a dropped file is imported once and the next
  // frame starts with an empty list.
  dropFlush_ = engine::Engine::AddHook(engine::FramePhase::AfterUpdate, [this] {
    if (!droppedThisFrame_.empty()) mySongs_->Import(std::exchange(droppedThisFrame_, {}));
  });
  // Must be set before Import, since OpenImported takes one off for each result and a headless
  // import runs on this same thread. The count is unsigned, so taking one off 0 would wrap to a
  // huge number and the way home would never be chosen.
  importsPending_ = game::MySongImporter::MidiFilesIn(options_.importFiles).size();
  if (importsPending_ > 0)
    mySongs_->Import(options_.importFiles,
                     [this](const game::MySongResult& result) { OpenImported(result); });
}

// Called with the result of each argument file, good or refused. Files dropped on the window do
// not come through here, so they never affect which song is opened.
void GameRunner::OpenImported(const game::MySongResult& result) {
  --importsPending_;
  if (result.song) {
    std::printf("lanesong: %s %s: song %d \"%s\", %s\n", result.storedBefore ? "kept" : "imported",
                result.path.c_str(), result.song->id, result.song->songName.value_or("").c_str(),
                result.summary.c_str());
    // The first success is kept and later ones do not replace it: if the first file is refused and
    // the next two succeed, the second is opened.
    if (!importedToOpen_) importedToOpen_ = result.song->id;
  } else {
    std::fprintf(stderr, "lanesong: %s refused: %s\n", result.path.c_str(), result.error.c_str());
  }
  // Output sent to a pipe or a file is held back in a buffer, so without this the line could
  // appear long after the import.
  std::fflush(stdout);
  OpenFirstImported();
}

// Start-up and the imports end in either order, so both call this and it acts only when enough is
// known. It does nothing before the first screen is due, plays the song as soon as one is there,
// goes home once no import is left, and otherwise waits for the next result. importedOpened_ makes
// the choice happen once.
void GameRunner::OpenFirstImported() {
  if (!firstScreenReached_ || importedOpened_) return;
  const game::SongDataModel* song =
      importedToOpen_ ? services_->catalogue.GetSongModelWithId(*importedToOpen_) : nullptr;
  if (song) {
    importedOpened_ = true;
    services_->PlayGame(*song, game::GameMode::Normal, "play", game::SceneConstant::Songlist);
  } else if (importsPending_ == 0) {
    importedOpened_ = true;  // nothing could be imported: home, as without files
    services_->GoHome();
  }
}

// Tried at the start of each frame until the player record is loaded. The flag is set before the
// check for an open sign-in, so finding one also settles the matter for the rest of the run.
void GameRunner::SignInOnce() {
  game::UserDataHelper* helper = game::UserDataHelper::instance;
  if (signInSent_ || !helper || !helper->IsInit()) return;
  signInSent_ = true;
  // An open sign-in links by itself at start-up; asking again would send a second "Login".
  const game::FacebookManager* facebook = game::FacebookManager::Instance();
  if (facebook && facebook->IsLoggedIn()) return;
  helper->LogInWithFacebook(nullptr);
}

// The scene and the screen manager are both asked for the song list, as either may still name
// another screen during a change. A missing start-up manager or transition counts as not ready.
bool GameRunner::HomeIsInteractive() {
  const game::InitGameManager* startup = game::InitGameManager::Instance;
  const game::ScreenTransition* transition = game::ScreenTransition::Instance();
  if (!startup || !startup->progress.done || !transition) return false;
  if (transition->currentScene != game::SceneConstant::Songlist) return false;
  if (engine::ScreenManager::currentScreenName() != game::SceneConstant::Songlist) return false;
  if (engine::ScreenManager::popupScreenCount() > 0) return false;
  const engine::CanvasGroup* fade = transition->transitionGroup.Get();
  // The fade is out of the way when its object is inactive or its alpha has come down to 0, so an
  // inactive group left at alpha 1 does not block.
  if (fade && fade->gameObject()->activeInHierarchy() && fade->alpha > 0.0f) return false;
  for (engine::GameObject* root : engine::SceneManager::ActiveScene().RootObjects())
    if (const auto* list = root->GetComponentInChildren<game::SonglistScrollView>(); list && list->isInit)
      return true;
  return false;
}

// The failure text and status are stored even if the run has already ended; only endReason_ keeps
// its earlier value.
void GameRunner::Fail(const std::string& failure, int status) {
  failure_ = failure;
  failureStatus_ = status;
  End(failure);
}

// The full text goes to the log and to failure_, the short `reason` to the report. failureStatus_
// is left alone, and it starts at 2, while the calls to Fail in this class pass 1.
void GameRunner::RefuseChoice(const std::string& failure, const char* reason) {
  failure_ = failure;
  engine::Log::Error(failure_);
  ended_ = true;
  endReason_ = reason;
}

// Dereferences playSongId, so it may only be installed as the first screen when --play was given.
void GameRunner::PlayChosenSong() {
  const game::SongDataModel* song = services_->catalogue.GetSongModelWithId(*options_.playSongId);
  // A replay carries the id and name of its song, so the message can name a song that the
  // catalogue does not hold.
  if (!song && replay_)
    return RefuseChoice("--replay: the replay's song " + std::to_string(replay_->songId) + " (" +
                            replay_->songName + ") is not in this game's catalogue",
                        "no such song");
  if (!song)
    return RefuseChoice("--play: no catalogue song with id " + std::to_string(*options_.playSongId),
                        "no such song");
  // The playback is set up before the song starts, and the song then starts the same way as
  // without a replay. An error the playback reports ends the run with status 1.
  if (replay_)
    replays_->Play(*replay_, true, [this](const std::string& why) { Fail("--replay: " + why, 1); });
  services_->PlayGame(*song, game::GameMode::Normal, "play", game::SceneConstant::Songlist,
                      options_.practice);
}

void GameRunner::SelectInstrument(const std::function<void()>& next) {
  // Captures `next` by value, because the pack may finish loading after SelectInstrument has
  // returned and its argument is gone.
  auto firstScreen = [this, next] {
    if (next)
      next();
    else if (!services_->PlayFirstSong())
      services_->GoHome();
  };
  const std::string& id = options_.instrument;
  const auto info = InstrumentRun::Find(game::CurrentRemoteConfig()->instrumentConfig.InstrumentInfos, id);
  if (!info) {
    Fail("--instrument: no instrument with id \"" + id + "\"", 1);
    return;
  }
  // Asked before the load: a pack fetched now could have its folder on the device afterwards and
  // would then be reported as "device" instead of "download".
  const std::string source = InstrumentRun::SourceOf(id);
  // The piano has no pack to wait for, so the first screen follows at once and the report shows 0
  // clips.
  if (id == game::InstrumentChoice::kPiano) {
    game::InstrumentChoice::SelectPiano();
    InstrumentRun::Report(id, source, {});
    firstScreen();
    return;
  }
  game::InstrumentChoice::Load(*info, "",
                               [this, id, source, firstScreen](game::InstrumentChoice::Outcome outcome) {
                                 // The first screen is not opened after a failed load; the run
                                 // ends here instead of going on with another instrument.
                                 if (outcome != game::InstrumentChoice::Outcome::Selected) {
                                   Fail("--instrument: the sample pack of \"" + id + "\" did not load", 1);
                                   return;
                                 }
                                 InstrumentRun::Report(id, source, services_->soundFonts);
                                 firstScreen();
                               });
}

void GameRunner::OpenChosenScreen() {
  const std::string& name = *options_.openScreen;
  game::ScreenTransition* transition = game::ScreenTransition::Instance();
  if (!engine::SceneManager::HasScene(name) || !transition)
    return RefuseChoice("--open: no screen named " + name, "no such screen");
  // std::any gives its value back only as the exact type put in, so this must match what the
  // screen asks for. It stays empty without an ID, holds a copy of the song for a song's board,
  // and otherwise holds the number itself.
  std::any data;
  if (options_.openData && name == game::SceneConstant::LeaderboardEachSong) {
    // A song's board takes the song itself, as its cell hands it over.
    const game::SongDataModel* song = services_->catalogue.GetSongModelWithId(*options_.openData);
    if (!song)
      return RefuseChoice("--open: no catalogue song with id " + std::to_string(*options_.openData),
                          "no such song");
    data = *song;
  } else if (options_.openData) {
    data = *options_.openData;
  }
  transition->ChangeScreen(name, false, nullptr, data);
}

// Runs at the start of each frame of a --play run and does nothing more once the run has ended.
void GameRunner::BeginFrame() {
  if (ended_) return;
  const double now = engine::Time::time;
  game::GamePlayCtrl* ctrl = game::GamePlayCtrl::instance;
  // The start tile shows once the song's files are in and the run has started.
  game::TileData* start = game::ShownStartTile();
  // Noted on the first frame the start tile is seen and never moved: seen at 8.2 s, it is pressed
  // on the first frame from 8.7 s on. The 1e-9 in the comparisons absorbs rounding in summed frame
  // times, which could otherwise push the press or the end one frame later.
  if (start && !runStartedAt_) runStartedAt_ = now;
  // A replay presses it where its player did.
  if (start && !replay_ && !startPressed_ && now >= *runStartedAt_ + kStartTapDelay - 1e-9) {
    // The tile may still be shown on the next frame, so the flag keeps it from being pressed
    // again.
    startPressed_ = true;
    PressStartTile(*ctrl, *start);
  }
  if (endAt_ && now >= *endAt_ - 1e-9) Credit("missed: ended 1 s after the miss");
}

void GameRunner::End(const std::string& reason) {
  if (ended_) return;
  ended_ = true;
  endReason_ = reason;
}

// Has its own check of ended_, since End returns nothing to tell whether it acted. Without it, a
// run that had already reached the result screen would be credited again when the deadline of an
// earlier miss passed.
void GameRunner::Credit(const std::string& reason) {
  if (ended_) return;
  End(reason);
  replays_->recorder().Finish();
  // What the result screen adds before it credits the run.
  services_->sessionData.AddTileRewards();
  services_->RewardWhenGameFinish();
}

void GameRunner::WriteStartupReport() const {
  const game::InitGameManager* startup = game::InitGameManager::Instance;
  if (!startup) return;
  const game::InitGameManager::Progress& p = startup->progress;
  // An unset value becomes a JSON null, so its key stays in the report: a run that never noted
  // home has "homeFrame": null.
  auto optional = [](const auto& value) {
    return value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json();
  };
  const game::RemoteConfigService* config = game::RemoteConfigService::Instance;
  nlohmann::ordered_json section;
  section["configSource"] = config ? config->configSource : "defaults";
  section["initCompleted"] = config && config->initCompleted;
  section["fetchSeconds"] = optional(p.fetchSeconds);
  section["fetchTimedOut"] = p.fetchTimedOut;
  section["menuSeconds"] = optional(p.menuSeconds);
  section["analyticsFrame"] = optional(p.analyticsFrame);
  section["adsFrame"] = optional(p.adsFrame);
  section["servicesFrame"] = optional(p.servicesFrame);
  section["localizationFrame"] = optional(p.localizationFrame);
  section["notificationsFrame"] = optional(p.notificationsFrame);
  section["homeFrame"] = optional(homeFrame_);
  const game::LocationService* location = game::LocationService::Instance;
  section["language"] = game::Localization::currentLanguage();
  section["tableSource"] = location ? location->tableSource : "none";
  engine::RunReport::Root()["startup"] = section;
}

// Without the push service the section is left out; with the service but nothing scheduled it is
// an empty list.
void GameRunner::WriteNotificationsReport() const {
  const game::LocalPushService* push = game::LocalPushService::Instance;
  if (!push) return;
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const auto& n : push->Scheduled())
    list.push_back({{"title", n.title},
                    {"content", n.content},
                    {"fireTime", game::LocalPushService::LocalTimeText(n.fireTime)},
                    {"key", n.data}});
  engine::RunReport::Root()["notifications"] = list;
}

// The sections up to the playSongId check are for every kind of run, and those after it only for
// --play.
void GameRunner::WriteReport() const {
  WriteStartupReport();
  game::OnlineServices::WriteReport();
  WriteNotificationsReport();
  instrumentRun_.ReportRows();
  importTimes_.WriteReport();
  if (!options_.playSongId) return;
  auto& report = engine::RunReport::Root();
  const game::SessionGameData& s = services_->sessionData;
  report["session"] = s.ToJson();
  tapLog_.WriteReport();
  // Nothing in the run had ended it by now, so it was stopped from outside.
  report["endReason"] = ended_ ? endReason_ : "time limit";
  if (const game::UserDataHelper* helper = game::UserDataHelper::instance; helper && helper->user_data) {
    const game::UserDataModel& record = *helper->user_data;
    nlohmann::ordered_json player;
    player["diamond"] = record.diamond;
    player["exp"] = record.exp;
    player["total_tile"] = record.total_tile;
    // The song part is left out when the session has no song or the player record has no entry for
    // it.
    if (const game::UserDataSong* entry = s.song ? record.GetSongPlayed(s.song->id) : nullptr)
      player["song"] = {{"id", entry->id},
                        {"score", entry->score},
                        {"star", entry->star},
                        {"total_tile", entry->total_tile},
                        {"lastTimePlayed", entry->lastTimePlayed}};
    report["player"] = player;
  }
  // Keeps a list that was already put in the report and otherwise adds an empty one, so readers
  // find the key after each --play run.
  if (!report.contains("loading")) report["loading"] = nlohmann::ordered_json::array();
}

}  // namespace app
