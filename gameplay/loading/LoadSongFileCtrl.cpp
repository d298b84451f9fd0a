/*
 * Loads a song's notes and backing track side by side and starts the run when both are in. Start
 * reads the session song, DownLoadSongData seeds the cache from built-in copies and requests the
 * steps still open, and the OnCompleted methods check each result and set stepSong or stepMid.
 * OnStepCompleted acts only once both flags are set, so the files may arrive in either order. A
 * failure leaves its flag unset and goes to ShowError; TryDownloadAgain then repeats only the
 * unfinished steps.
 */
#include "gameplay/loading/LoadSongFileCtrl.h"

#include <algorithm>
#include <exception>

#include "data/loader/TextAsset.h"
#include "data/records/SessionGameData.h"
#include "data/storage/EncryptHelper.h"
#include "data/storage/FileHelper.h"
#include "gameplay/GamePlayCtrl.h"
#include "gameplay/sound/AudioPlayer.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/RunReport.h"
#include "platform/net/HttpRequest.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "session/l10n/Localization.h"
#include "session/services/PlaySessionServices.h"
#include "session/soundfx/SoundFx.h"

namespace game {

using engine::Log;

namespace {

constexpr const char* kCannotPlayKey = "103";
constexpr const char* kCannotPlay = "This song cannot be played.";
constexpr const char* kDownloadFailedKey = "104";
constexpr const char* kDownloadFailed = "The song could not be downloaded.";

// A missing, an empty and a whitespace-only text all count as blank.
bool IsBlank(const std::optional<std::string>& text) {
  return !text || text->find_first_not_of(" \t\r\n\v\f") == std::string::npos;
}

// The song of the running session, or null outside one.
const SongDataModel* SessionSong() {
  PlaySessionServices* session = PlaySessionServices::current;
  SessionGameData* record = session ? session->Session() : nullptr;
  return record ? record->song.get() : nullptr;
}

}  // namespace

void LoadSongFileCtrl::Start() {
  dic_progress = {{"mp3", 0.0f}, {"midi", 0.0f}};
  SetFill(0.0f);
  if (groupDownLoadError) groupDownLoadError->SetActive(false);
  const SongDataModel* sessionSong = SessionSong();
  if (!sessionSong) {
    Log::Error("No song to load");
    ShowError(false);
    return;
  }
  const SongDataModel song = *sessionSong;
  isSongMidi = IsBlank(song.urlSongFile);
  // Without a track address there is nothing to fetch, so the step counts as done and only the
  // notes are awaited.
  if (isSongMidi) stepSong = true;
  DownLoadSongData(song);
}

void LoadSongFileCtrl::DownLoadSongData(const SongDataModel& song) {
  _song = song;
  if (groupDownLoadError) groupDownLoadError->SetActive(false);
  if (groupLoading) groupLoading->SetActive(true);  // a retry loads in view again
  _keyLocal = WebRequest::CacheKey(song);
  // Built-in copies must be saved before the requests go out, so that the requests can find them
  // in the cache.
  CheckAndCacheEmbedFile(WebRequest::CombineFileSong(_keyLocal, "mp3"));
  CheckAndCacheEmbedFile(WebRequest::CombineFileSong(_keyLocal, "mid"));
  if (!WebRequest::instance) {
    Log::Error("No song-file downloader");
    ShowError(false);
    return;
  }
  // On a retry, a step that already succeeded is not requested again.
  if (!stepSong) RequestTrack();
  if (!stepMid) RequestNotes();
}

void LoadSongFileCtrl::RequestTrack() {
  // The answer may come after this panel is gone; the callbacks test self and then do nothing.
  engine::Ref<LoadSongFileCtrl> self(this);
  ReportSource("mp3", WebRequest::CombineFileSong(_keyLocal, "mp3"));
  WebRequest::instance->OnRequestFile(
      _song.urlSongFile.value_or(""), _keyLocal, "mp3",
      [self](float p) {
        if (self) self->OnProgressMp3(p);
      },
      [self](const std::shared_ptr<WebRequest::RequestResult>& w) {
        if (self) self->OnCompletedMp3(w);
      },
      "", false);
}

void LoadSongFileCtrl::RequestNotes() {
  engine::Ref<LoadSongFileCtrl> self(this);
  ReportSource("midi", WebRequest::CombineFileSong(_keyLocal, "mid"));
  WebRequest::instance->OnRequestFile(
      _song.urlMidiFile.value_or(""), _keyLocal, "mid",
      [self](float p) {
        if (self) self->OnProgressMidi(p);
      },
      [self](const std::shared_ptr<WebRequest::RequestResult>& w) {
        if (self) self->OnCompletedMidi(w);
      },
      "", false);
}

// A file already in the cache wins over the built-in copy. Only a copy that was really saved is
// remembered, for ReportSource.
void LoadSongFileCtrl::CheckAndCacheEmbedFile(const std::string& fileName) {
  if (WebRequest::IsFileExist(fileName) || !PlaySessionServices::current) return;
  const TextAsset* embed = PlaySessionServices::current->TryGetEmbedData(fileName);
  if (embed && !embed->bytes.empty() && WebRequest::SaveFile(embed->bytes, fileName))
    seededFiles_.push_back(fileName);
}

void LoadSongFileCtrl::ReportSource(const std::string& kind, const std::string& fileName) {
  // A seeded file sits in the cache like a downloaded one, so this panel's own list is asked
  // first.
  const bool seeded = std::find(seededFiles_.begin(), seededFiles_.end(), fileName) != seededFiles_.end();
  const char* source = seeded ? "built-in" : WebRequest::SourceOf(fileName);
  engine::RunReport::Append("loading",
                            {{"step", "request"}, {"file", kind}, {"name", fileName}, {"source", source}});
}

void LoadSongFileCtrl::OnUpdateProgressUI(const std::string& key, float progress) {
  auto it = dic_progress.find(key);
  if (it == dic_progress.end()) return;
  // Each file fills half the bar: progress 0.6 gives a share of 0.3, and if 0.2 was recorded
  // before, the bar moves by 0.1. dic_progress must therefore keep both entries even for a song
  // without a track.
  const float share = std::clamp(progress / static_cast<float>(dic_progress.size()), 0.0f, 1.0f);
  if (share < it->second) return;  // progress never moves the bar back
  SetFill(fillAmount_ + (share - it->second));
  it->second = share;
}

void LoadSongFileCtrl::OnCompletedMp3(const std::shared_ptr<WebRequest::RequestResult>& w) {
  if (!w || !w->audioClip) {
    ShowError(true);
    return;
  }
  if (auto* player =
          GamePlayCtrl::instance ? dynamic_cast<AudioPlayer*>(GamePlayCtrl::instance->audioPlayer) : nullptr)
    player->OnInit(w->audioClip, _keyLocal, _song.urlSongFile.value_or(""));
  stepSong = true;
  engine::RunReport::Append("loading", {{"step", "done"}, {"file", "mp3"}, {"fill", fillAmount_}});
  OnStepCompleted();
}

void LoadSongFileCtrl::OnCompletedMidi(const std::shared_ptr<WebRequest::RequestResult>& w) {
  if (!w || !w->request) {
    ShowError(true);
    return;
  }
  const std::string ext = FileHelper::GetExtension(_song.urlMidiFile.value_or(""));
  std::vector<std::uint8_t> bytes = w->request->bytes();
  // Decryption errors, a refusal by the builder and a file without tiles all end up here as text,
  // so they share the recovery below.
  std::string failure;
  try {
    if (ext == ".inc") bytes = EncryptHelper::Decrypt(bytes);
    GamePlayCtrl* ctrl = GamePlayCtrl::instance;
    if (!ctrl)
      failure = "no game controller";
    else if (!ctrl->OnInitMidiFile(bytes, _song.tickPerTile, isSongMidi, ext))
      failure = ctrl->builder.LastError();
    else if (ctrl->GroupCount() == 0)
      failure = "the note file yields no tiles";
  } catch (const std::exception& e) {
    failure = e.what();  // a decryption error
  }
  if (!failure.empty()) {
    const std::string fileName = WebRequest::CombineFileSong(_keyLocal, "mid");
    Log::Error("Cannot play " + fileName + ": " + failure);
    if (w->fromCache && !refetchedNotes_) {
      // A damaged cached copy must not block the song: delete it and take the built-in copy, or
      // download it again, once.
      refetchedNotes_ = true;
      // Forget must come first, because CheckAndCacheEmbedFile leaves an existing file alone and
      // the damaged copy would stay. Only the notes are requested again; the track's step is not
      // touched.
      WebRequest::Forget(*w);
      CheckAndCacheEmbedFile(fileName);
      RequestNotes();
      return;
    }
    // Not cached: the same download would fail the same way, so no retry is offered.
    if (w->fromCache) WebRequest::Forget(*w);
    ShowError(false);
    return;
  }
  WebRequest::Keep(*w);  // only a note file that plays is cached
  stepMid = true;
  engine::RunReport::Append("loading", {{"step", "done"}, {"file", "midi"}, {"fill", fillAmount_}});
  OnStepCompleted();
}

void LoadSongFileCtrl::OnStepCompleted() {
  if (!stepSong || !stepMid) return;
  // A song without a track has filled at most half the bar by now, so it is set to full.
  SetFill(1.0f);
  if (GamePlayCtrl::instance) GamePlayCtrl::instance->OnGamePlayStart();
  if (groupLoading) groupLoading->SetActive(false);
  if (SoundFx::instance) SoundFx::instance->LockBGSongThread();
  engine::RunReport::Append("loading", {{"step", "started"}, {"fill", fillAmount_}});
}

void LoadSongFileCtrl::TryDownloadAgain() {
  // Reads the song from the session again; outside a session nothing happens.
  if (const SongDataModel* song = SessionSong()) DownLoadSongData(*song);
}

void LoadSongFileCtrl::BackToHome() {
  if (PlaySessionServices::current) PlaySessionServices::current->GoHome();
}

void LoadSongFileCtrl::SetFill(float amount) {
  fillAmount_ = std::clamp(amount, 0.0f, 1.0f);
  if (fill) fill->fillAmount = fillAmount_;
  // reportedFill_ starts at -1, so the first 0 is reported; after that only a changed value is.
  if (reportedFill_ != fillAmount_) engine::RunReport::Append("loading_progress", fillAmount_);
  reportedFill_ = fillAmount_;
}

// canRetry picks the message as well as the button: true stands for a failed download, false for a
// song that cannot be played or a missing session song or downloader.
void LoadSongFileCtrl::ShowError(bool canRetry) {
  if (groupDownLoadError) groupDownLoadError->SetActive(true);
  if (groupLoading) groupLoading->SetActive(false);  // the notice alone: no "Loading" behind it
  if (buttonRetry) buttonRetry->SetActive(canRetry);
  if (textError)
    textError->SetText(std::string(canRetry ? Localization::Get(kDownloadFailedKey, kDownloadFailed)
                                            : Localization::Get(kCannotPlayKey, kCannotPlay)));
  engine::RunReport::Append("loading", {{"step", "error"}, {"retry", canRetry}});
}

}  // namespace game
