#pragma once
// The long-lived session service: finishes start-up (catalogue, player record, tutorial song or home
// screen), starts runs in normal or challenge mode, credits finished runs to the player record,
// spends diamonds on songs and instruments, credits ad rewards and remembers the last song played.
// Raises OnGameProfileChange whenever the player's visible data changed (only once initialised).
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "data/config/InstrumentInfo.h"
#include "data/loader/TextAsset.h"
#include "data/records/SessionGameData.h"
#include "data/records/SongDataModel.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "session/services/PlaySessionServices.h"
#include "songs/catalogue/SongCatalogue.h"
#include "songs/samples/InstrumentSamples.h"
#include "songs/samples/SamplePacks.h"

namespace game {

// A song file built into the app, named like a cache file ("12AlphaBeta.mid").
struct EmbedInfo {
  std::string fileName;
  TextAsset data;
};

class GameServices : public engine::Component, public PlaySessionServices, public InstrumentSamples {
 public:
  static constexpr const char* LASTSONGPLAYED_KEY = "LASTSONGPLAYED";
  static constexpr const char* INSTALL_DAY_KEY = "install_day";

  static GameServices* instance;
  static engine::Event<> OnGameProfileChange;
  static engine::Event<const std::string&> OnSceneViewChanged;
  static int TotalInstallDays;
  // The wall clock for retention; tests move it.
  static std::function<std::chrono::system_clock::time_point()> clock;

  SessionGameData sessionData;
  SongCatalogue catalogue;
  std::optional<SongDataModel> lastSongPlayed;
  int totalSongPlay = 0;
  bool isInitialized = false;
  std::string playSongFrom = "Songlist";
  std::vector<std::string> ignoreUser;
  std::vector<EmbedInfo> embedData;  // when empty at creation: the files of the resources folder "Embed/"
  // Runs once start-up has finished, in place of the choice between the tutorial and the home
  // screen (the headless --play run starts its song there). Empty: the usual choice.
  std::function<void()> firstScreenOverride;

  // Start-up: the catalogue, then the player record, then the tutorial song or the home screen.
  void Init();
  void ApplySongData(std::function<void()> Oncompleted);
  std::string GetSongUrlByVersion() const;
  void ApplyGameProfile();
  void CheckRentention();

  bool PlayFirstSong();
  bool IsFirstTime() const override;
  static void SetCompletedFirstSong();
  // A run of `song`; with `practice`, a practice run with those choices (it earns no best and no diamonds).
  void PlayGame(const SongDataModel& song, GameMode gameMode, const std::string& placement,
                const std::string& from, const std::optional<PracticeChoice>& practice = std::nullopt);
  void PlayChallengeMode(int idSong);
  const std::string& PlaySongFrom() const { return playSongFrom; }
  void GoHome() override;
  void RestartGame() override;
  std::optional<SongDataModel> GetLastSongPlayed();
  void FinishGame() override;
  void RewardWhenGameFinish();

  bool SongBuy(const SongDataModel& song, const std::string& placement);
  void InstrumentBuy(const InstrumentInfo& instrument, const std::string& placement);
  void InstrumentSelect(const std::string& id);
  void RewardAdDiamonds(int diamond);
  void RewardAdLife();
  void RewardAdFreeRevive(int freeRevive);
  void MinusDiamond(int _diamondMinus) override;
  void MinusFreeRevive(int freeRevive) override;
  bool CanUseFreeRevive() const override;
  SessionGameData* Session() override { return &sessionData; }
  void UpdateGameProfile();

  // Instrument samples: the selected instrument's clips for keys 21 to 108 (empty: the built-in piano).
  std::vector<engine::AudioClipPtr> soundFonts;
  SamplePacks samplePacks;
  // The pack `sampleName` at `url` (downloaded once, "/..." on the content server); `done` gets the
  // clips in the order of `midiNotes`, or none, on the main thread. It does not select them.
  void GetSample(std::vector<std::uint8_t> midiNotes, const std::string& sampleName, const std::string& url,
                 SamplePacks::Completion done);
  engine::AudioClipPtr GetSoundFont(int soundFont) const override;
  int SoundFontCount() const override { return static_cast<int>(soundFonts.size()); }
  void UpdateSoundFont(std::vector<engine::AudioClipPtr> _soundFonts) { soundFonts = std::move(_soundFonts); }
  void ClearSoundFonts() { soundFonts.clear(); }

  // The built-in file of exactly that name, its bytes read on first use; null when there is none.
  const TextAsset* TryGetEmbedData(const std::string& fileName) override;

  void Awake() override;
  void OnApplicationPause(bool paused) override;
  void OnDestroy() override;

 private:
  engine::Routine DownloadSongData(std::string url, std::string fileName, std::function<void()> Oncompleted);
  void OnSongDataReady(const std::string& fileName, const std::optional<std::string>& text,
                       const std::function<void()>& Oncompleted);
  void CompleteInit();
  void StoreLastSongPlayed();
  // The word about saved progress of this start, once, as a one-button "Confirm" notice over home.
  void ShowProgressNotice();

  std::unordered_map<std::string, EmbedInfo> embedInfoMapper;
  std::string progressNotice_;  // still to show at home, or empty
};

}  // namespace game
