/*
 * Runs the session around the play screen: start-up, screen changes, purchases, rewards and the
 * last song played. Init loads the catalogue, and CompleteInit then readies the player's record
 * and opens the first screen. PlayGame fills sessionData for a run, RewardWhenGameFinish moves its
 * result into the record, and FinishGame shows the result screen. The record belongs to
 * UserDataHelper and may be absent, so the methods that touch it test for that first. Changes are
 * announced through UpdateGameProfile, which stays silent until CompleteInit has finished.
 */
#include "session/services/GameServices.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <utility>

#include "data/config/RemoteConfig.h"
#include "platform/audio/AudioSessionSetter.h"
#include "platform/core/DateText.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Saturating.h"
#include "platform/core/Scene.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/Network.h"
#include "platform/storage/AppInfo.h"
#include "platform/storage/BuildSettings.h"
#include "platform/storage/DiskFile.h"
#include "platform/storage/Resources.h"
#include "platform/storage/Settings.h"
#include "player/ProgressNotice.h"
#include "player/UserDataHelper.h"
#include "session/ads/AdsManager.h"
#include "session/ads/AnalyticHelper.h"
#include "session/soundfx/SoundFx.h"
#include "shell/navigation/PopupController.h"
#include "shell/navigation/PopupNames.h"
#include "shell/navigation/SceneConstant.h"
#include "shell/navigation/ScreenTransition.h"

namespace game {

using engine::Log;
using engine::Settings;

GameServices* GameServices::instance = nullptr;
engine::Event<> GameServices::OnGameProfileChange;
engine::Event<const std::string&> GameServices::OnSceneViewChanged;
int GameServices::TotalInstallDays = 0;
std::function<std::chrono::system_clock::time_point()> GameServices::clock = [] {
  return std::chrono::system_clock::now();
};

namespace {

constexpr const char* kFirstTimeTutorial = "first_time_tutorial";
constexpr const char* kSongStartCount = "song_start_count";
constexpr int kTargetFrameRate = 60;
constexpr const char* kEmbedFolder = "Embed";  // built-in song files, named like cache files
constexpr double kCatalogueTimeoutSeconds = 5.0;

void SaveRecord() {
  if (UserDataHelper::instance) UserDataHelper::instance->SaveLocal();
}

std::string Text(const std::optional<std::string>& value) {
  return value.value_or(std::string());
}

std::vector<AnalyticParam> SongParams(const SongDataModel& song, const std::string& placement) {
  return {std::string("id"),        song.id,
          std::string("name"),      Text(song.songName),
          std::string("type"),      Text(song.typeData),
          std::string("song_type"), song.SongType(),
          std::string("placement"), placement};
}

// Without a ScreenTransition nothing happens and onComplete is not called, so no needed step may
// rest on it alone.
void ChangeScreen(const std::string& name, std::function<void()> onComplete = {}) {
  if (ScreenTransition::Instance())
    ScreenTransition::Instance()->ChangeScreen(name, true, std::move(onComplete), {});
}

}  // namespace

void GameServices::Awake() {
  instance = this;
  PlaySessionServices::current = this;
  InstrumentSamples::current = this;
  samplePacks.contentServer = engine::BuildSettings::Get("contentServer");
  engine::SceneManager::DontDestroyOnLoad(gameObject());
  engine::AppInfo::SetTargetFrameRate(kTargetFrameRate);
  engine::AudioSessionSetter::SetAudioSessionPlayback();
  // Only names are listed here; TryGetEmbedData loads the bytes when a file is first asked for. A
  // list that is already filled is left alone.
  if (embedData.empty())
    for (const std::string& name : engine::Resources::ListFiles(kEmbedFolder))
      embedData.push_back(EmbedInfo{name, TextAsset{std::string(kEmbedFolder) + "/" + name, {}}});
}

// Each pointer is cleared only if it still names this object, so a newer GameServices that has
// registered itself is not unhooked by the old one's end.
void GameServices::OnDestroy() {
  if (instance == this) instance = nullptr;
  if (PlaySessionServices::current == this) PlaySessionServices::current = nullptr;
  if (InstrumentSamples::current == this) InstrumentSamples::current = nullptr;
}

void GameServices::GetSample(std::vector<std::uint8_t> midiNotes, const std::string& sampleName,
                             const std::string& url, SamplePacks::Completion done) {
  samplePacks.GetSample(*this, std::move(midiNotes), sampleName, url, std::move(done));
}

engine::AudioClipPtr GameServices::GetSoundFont(int soundFont) const {
  return ClipOfKey(soundFonts, soundFont);
}

// Offline, ApplySongData calls CompleteInit before it returns, so the first screen is chosen
// before CheckRentention runs; with a download CompleteInit may come after it. Neither can count
// on the other having run.
void GameServices::Init() {
  AnalyticHelper::Log("fn_app_open");
  ApplySongData([this] { CompleteInit(); });
  CheckRentention();
}

std::string GameServices::GetSongUrlByVersion() const {
  return catalogue.GetSongUrlByVersion(engine::AppInfo::Version());
}

void GameServices::ApplySongData(std::function<void()> Oncompleted) {
  const std::string url = GetSongUrlByVersion();
  Log::Info("-----> song url by version: " + url);
  const std::string fileName = SongCatalogue::CatalogueFileName(url);
  if (!engine::Network::IsReachable()) {
    OnSongDataReady(fileName, std::nullopt, Oncompleted);
    return;
  }
  Log::Info("song data : " + url);
  StartRoutine(DownloadSongData(url, fileName, std::move(Oncompleted)));
}

// The strings and the callback come by value because the coroutine goes on after its caller has
// returned; references would then point to dead locals.
engine::Routine GameServices::DownloadSongData(std::string url, std::string fileName,
                                               std::function<void()> Oncompleted) {
  auto request = engine::HttpRequest::Get(url);
  request->SetWebOnly();
  request->SetTimeout(kCatalogueTimeoutSeconds);
  request->SetMaxBytes(engine::file_limits::kCatalogue.bytes);  // what the saved copy may hold
  co_await *request;
  if (!request->succeeded()) {
    // No server to reach is an ordinary offline start; a server answering with an error is not.
    Log::Write(request->responseCode() == 0 ? engine::LogLevel::Info : engine::LogLevel::Warning,
               "Song catalogue not downloaded (" + request->error() + "): the saved or built-in one is used");
    OnSongDataReady(fileName, std::nullopt, Oncompleted);
    co_return;
  }
  Log::Info("OK downLoad");
  OnSongDataReady(fileName, request->text(), Oncompleted);
}

// If the downloaded text cannot be parsed, the catalogue is parsed again without it, as in an
// offline start. Oncompleted follows whichever parse went through, so a bad download alone does
// not stop the start.
void GameServices::OnSongDataReady(const std::string& fileName, const std::optional<std::string>& text,
                                   const std::function<void()>& Oncompleted) {
  try {
    catalogue.ParseSongData(fileName, text, CurrentRemoteConfig()->tabConfig);
  } catch (const std::exception& e) {
    Log::Error(e.what());
    catalogue.ParseSongData(fileName, std::nullopt, CurrentRemoteConfig()->tabConfig);
  }
  if (Oncompleted) Oncompleted();
}

// The order matters: PlayFirstSong reads the record that ApplyGameProfile readies, and GoHome's
// callback shows the notice taken before it. isInitialized is set last, so UpdateGameProfile calls
// made on the way send nothing and the direct Invoke does the announcing.
void GameServices::CompleteInit() {
  AnalyticHelper::Log("fn_loading_screen_end");
  ApplyGameProfile();
  progressNotice_ = ProgressNotice::TakeForThisStart();  // told once home shows (after a first song)
  if (firstScreenOverride)
    firstScreenOverride();
  else if (!PlayFirstSong())
    GoHome();
  OnGameProfileChange.Invoke();
  isInitialized = true;
}

void GameServices::ApplyGameProfile() {
  if (UserDataHelper::instance) UserDataHelper::instance->Init();
}

// Stores the date at the first start and later counts whole 24-hour days since it: 47 hours give
// 1, 48 give 2. The count is 0 on the first start and for an unreadable date, and the event is
// logged in each case.
void GameServices::CheckRentention() {
  const std::string stored = Settings::GetString(INSTALL_DAY_KEY, "");
  TotalInstallDays = 0;
  // In seconds: the clock's own nanoseconds end in 2262, before the latest date a file may hold.
  const auto now = std::chrono::floor<std::chrono::seconds>(clock());
  if (stored.empty()) {
    const std::string text = engine::FormatLocalDateTime(now);
    Settings::SetString(INSTALL_DAY_KEY, text);
    Log::Info("install_day: " + text);
    Settings::Save();
  } else if (const auto installed = engine::ParseLocalDateTime(stored)) {
    // An install day after today (a clock set back) counts as today.
    const auto days = std::chrono::floor<std::chrono::days>(now - *installed).count();
    TotalInstallDays = static_cast<int>(std::clamp<std::int64_t>(days, 0, std::numeric_limits<int>::max()));
  } else {
    // Kept as it is (it may be mended by hand); no day count comes from it.
    Log::Warning("install_day \"" + stored + "\" is no date between 1970 and 9999; counting 0 days");
  }
  Log::Info("total_install_days: " + std::to_string(TotalInstallDays));
  AnalyticHelper::Log("retention", {std::string("day"), TotalInstallDays});
}

// A missing key reads as 0 and so means first time; SetCompletedFirstSong writes 1.
static bool FirstTimeTutorial() {
  return Settings::GetInt(kFirstTimeTutorial, 0) <= 0;
}

bool GameServices::IsFirstTime() const {
  return FirstTimeTutorial();
}

void GameServices::SetCompletedFirstSong() {
  if (!FirstTimeTutorial()) return;
  Settings::SetInt(kFirstTimeTutorial, 1);
  Settings::Save();
}

// Starts the catalogue's first song as the tutorial. A record that already holds songs rules it
// out even when the tutorial flag is unset; a missing record does not. On false nothing was
// started and the caller must open a screen itself.
bool GameServices::PlayFirstSong() {
  const UserDataModel* record = UserDataHelper::CurrentRecord();
  if (!IsFirstTime() || catalogue.songs.empty() || (record && !record->song_data.empty())) return false;
  PlayGame(catalogue.songs.front(), GameMode::Normal, "tutorial", "Songlist");
  AnalyticHelper::Log("fn_tutorial_screen_start");
  return true;
}

void GameServices::PlayGame(const SongDataModel& song, GameMode gameMode, const std::string& placement,
                            const std::string& from, const std::optional<PracticeChoice>& practice) {
  sessionData.Clear();
  // The session gets its own copy, so it does not depend on the catalogue's list staying as it is.
  sessionData.song = std::make_shared<SongDataModel>(song);
  sessionData.placement = placement;
  sessionData.gameMode = gameMode;
  sessionData.practice = practice;
  playSongFrom = from;
  if (ScreenTransition::Instance()) ScreenTransition::Instance()->HideMenu();
  ChangeScreen(SceneConstant::GamePlay);
  AnalyticHelper::Log("song_play", SongParams(song, placement));
}

// Carries the song, placement, mode and practice choice over Clear, so the same run starts afresh.
// The copied shared_ptr keeps the song alive meanwhile. Without a song there is no run to repeat.
void GameServices::RestartGame() {
  if (!sessionData.song) return;
  std::shared_ptr<SongDataModel> song = sessionData.song;
  const std::string placement = sessionData.placement;
  const GameMode mode = sessionData.gameMode;
  std::optional<PracticeChoice> practice = sessionData.practice;
  sessionData.Clear();
  sessionData.song = std::move(song);
  sessionData.placement = placement;
  sessionData.gameMode = mode;
  sessionData.practice = std::move(practice);
  // The play screen is the current one: it is built again rather than changed to.
  if (ScreenTransition::Instance()) ScreenTransition::Instance()->ReloadScreen();
  AnalyticHelper::Log("song_play", SongParams(*sessionData.song, placement));
}

// An id the catalogue lacks falls back to its first song, so the challenge opens with a song
// unless the catalogue is empty; then nothing happens.
void GameServices::PlayChallengeMode(int idSong) {
  const SongDataModel* song = catalogue.GetSongModelWithId(idSong);
  if (!song && !catalogue.songs.empty()) song = &catalogue.songs.front();
  if (song) PlayGame(*song, GameMode::Challenge, "challenge", "Songlist");
}

void GameServices::GoHome() {
  if (AdsManager* ads = AdsManager::Instance()) ads->Init();
  // The callback goes through instance and not a captured this, since the change may end after
  // this object is gone.
  ChangeScreen(SceneConstant::Songlist, [] {
    if (instance) instance->ShowProgressNotice();
  });
  if (SoundFx::instance) {
    if (auto song = GetLastSongPlayed()) SoundFx::instance->PlayBGSong(&*song);
  }
}

void GameServices::ShowProgressNotice() {
  // The ad manager's notice hook is the shared one-button "Confirm" popup (registered with it); no
  // title, as the notice's four lines take the title's room.
  if (progressNotice_.empty() || !AdsManager::showNotice) return;
  // Emptied as it is handed over, so the notice shows once. Without a hook it stays and the next
  // GoHome tries again.
  AdsManager::showNotice("", std::exchange(progressNotice_, {}));
}

// Looks in memory, then in the settings, then takes the catalogue's first song, and keeps what it
// finds for the next call. A stored text that cannot be read is logged and passed over; nullopt
// means that the catalogue is empty too.
std::optional<SongDataModel> GameServices::GetLastSongPlayed() {
  if (lastSongPlayed && lastSongPlayed->id > 0) return lastSongPlayed;
  const std::string stored = Settings::GetString(LASTSONGPLAYED_KEY, "");
  if (!stored.empty()) {
    try {
      lastSongPlayed = SongDataModel::FromJson(nlohmann::ordered_json::parse(stored));
      return lastSongPlayed;
    } catch (const std::exception& e) {
      Log::Error(std::string("The last song played cannot be read: ") + e.what());
    }
  }
  if (catalogue.songs.empty()) return std::nullopt;
  lastSongPlayed = catalogue.songs.front();
  return lastSongPlayed;
}

// The menu comes back only once the change to the result screen is complete; PlayGame had hidden
// it.
void GameServices::FinishGame() {
  ChangeScreen(SceneConstant::Result, [] {
    if (ScreenTransition::Instance()) ScreenTransition::Instance()->ShowMenu();
  });
}

void GameServices::RewardWhenGameFinish() {
  UserDataModel* record = UserDataHelper::CurrentRecord();
  if (!record || !sessionData.song) return;
  const SongDataModel& song = *sessionData.song;
  // A practice run (slowed down, a section, tiles that wait) is no achievement: no best, tiles,
  // experience or diamonds.
  if (!sessionData.practice) {
    // The reward first: UpdateSongPlayed then saves the score with it, so the record on the disk
    // holds the whole run or none of it.
    record->total_tile = engine::SaturatingAdd(record->total_tile, sessionData.totalTile);
    record->diamond = engine::SaturatingAdd(record->diamond, sessionData.diamondCollected);
    record->exp = engine::SaturatingAdd(record->exp, static_cast<std::int64_t>(sessionData.expCollected));
    record->UpdateSongPlayed(song.id, sessionData.score, sessionData.star, sessionData.totalTile);
  }
  // Done for practice runs too: they count as played and as the last song, though they earn
  // nothing.
  lastSongPlayed = song;
  totalSongPlay += 1;
  StoreLastSongPlayed();
  Settings::Save();
  UpdateGameProfile();
}

// True means paid. With 50 diamonds a price of 80 opens the WatchAds popup and returns false,
// while exactly 80 diamonds are enough. A missing record returns false without a popup.
bool GameServices::SongBuy(const SongDataModel& song, const std::string& placement) {
  AnalyticHelper::Log("song_buy", SongParams(song, placement));
  UserDataModel* record = UserDataHelper::CurrentRecord();
  if (!record) return false;
  if (record->diamond < song.typeValue) {
    if (PopupController::Instance()) PopupController::Instance()->Popup(PopupNames::WatchAds, {});
    return false;
  }
  record->BuySong(song.id, std::max(0, song.typeValue));  // paid and added in one save
  UpdateGameProfile();
  return true;
}

void GameServices::InstrumentBuy(const InstrumentInfo& instrument, const std::string& placement) {
  AnalyticHelper::Log("instrument_buy",
                      {std::string("id"), instrument.id, std::string("placement"), placement});
  UserDataModel* record = UserDataHelper::CurrentRecord();
  if (!record) return;
  if (record->diamond < instrument.price) {
    if (PopupController::Instance()) PopupController::Instance()->Popup(PopupNames::WatchAds, {});
    return;
  }
  if (record->isInstrumentBought(instrument.id)) return;  // paid once
  record->BuyInstrument(instrument.id);
  // A negative price takes nothing; subtracting it would add diamonds.
  record->diamond -= std::max(0, instrument.price);
  SaveRecord();  // the one save of the purchase and its payment
  UpdateGameProfile();
}

// Changes the record in memory and announces it; no save is made here.
void GameServices::InstrumentSelect(const std::string& id) {
  if (UserDataModel* record = UserDataHelper::CurrentRecord()) record->current_instrument = id;
  UpdateGameProfile();
}

void GameServices::RewardAdDiamonds(int diamond) {
  Log::Info("Reward diamonds");
  if (UserDataModel* record = UserDataHelper::CurrentRecord())
    record->diamond = engine::SaturatingAdd(record->diamond, diamond);
  SaveRecord();
  UpdateGameProfile();
}

void GameServices::RewardAdLife() {
  Log::Info("Reward life");
  UpdateGameProfile();
}

void GameServices::RewardAdFreeRevive(int freeRevive) {
  if (UserDataModel* record = UserDataHelper::CurrentRecord())
    record->total_free_revive = engine::SaturatingAdd(record->total_free_revive, freeRevive);
  UpdateGameProfile();
}

// Stops at zero: 30 minus 50 leaves 0. It neither saves nor announces the change.
void GameServices::MinusDiamond(int _diamondMinus) {
  if (UserDataModel* record = UserDataHelper::CurrentRecord())
    record->diamond = std::max(0, record->diamond - _diamondMinus);
}

void GameServices::MinusFreeRevive(int freeRevive) {
  if (UserDataModel* record = UserDataHelper::CurrentRecord())
    record->total_free_revive = std::max(0, record->total_free_revive - freeRevive);
}

// A song start count of 1 still refuses, so a free revive needs a second counted start as well as
// one in stock.
bool GameServices::CanUseFreeRevive() const {
  const UserDataModel* record = UserDataHelper::CurrentRecord();
  return record && record->total_free_revive > 0 && Settings::GetInt(kSongStartCount, 0) > 1;
}

void GameServices::UpdateGameProfile() {
  if (isInitialized) OnGameProfileChange.Invoke();
}

// Looks among the files already loaded, then in embedData; nullptr means unknown or unreadable.
// The pointer leads into embedInfoMapper, which keeps the bytes.
const TextAsset* GameServices::TryGetEmbedData(const std::string& fileName) {
  if (auto it = embedInfoMapper.find(fileName); it != embedInfoMapper.end()) return &it->second.data;
  auto it = std::find_if(embedData.begin(), embedData.end(),
                         [&](const EmbedInfo& e) { return e.fileName == fileName; });
  if (it == embedData.end()) return nullptr;
  // A copy is filled, so embedData stays without the bytes, and as a failed load stores nothing,
  // the next call tries again.
  EmbedInfo found = *it;
  if (found.data.bytes.empty() && !found.data.resourceName.empty()) {
    auto bytes = engine::Resources::LoadBytes(found.data.resourceName);
    if (!bytes) {
      Log::Error("Built-in file not readable: " + found.data.resourceName);
      return nullptr;
    }
    found.data.bytes = std::move(*bytes);
  }
  return &embedInfoMapper.emplace(fileName, std::move(found)).first->second.data;
}

// The flag is ignored: leaving and coming back both announce the profile and save the settings.
// Until the start is complete neither does anything.
void GameServices::OnApplicationPause(bool /*paused*/) {
  if (!isInitialized) return;
  UpdateGameProfile();
  StoreLastSongPlayed();
  Settings::Save();
}

// A song without a positive id is not stored, so the earlier value stays. This only sets the
// value; callers follow it with Settings::Save.
void GameServices::StoreLastSongPlayed() {
  if (lastSongPlayed && lastSongPlayed->id > 0)
    Settings::SetString(LASTSONGPLAYED_KEY, lastSongPlayed->ToJson().dump());
}

}  // namespace game
