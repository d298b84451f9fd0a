#pragma once
// The play scene's loading panel: fetches the session song's note file and, when it has one, its
// backing track (each from the cache, the built-in copies or the content server) under one progress
// bar, then hands the notes to the tile builder and the track to the backing-track player and starts
// the run. A failed download offers retry and back-to-home; a downloaded note file that cannot be
// played offers only back-to-home and is not cached. A cached one that cannot be played is deleted
// and fetched again once, from the built-in copy or the server.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/records/SongDataModel.h"
#include "platform/core/Component.h"
#include "songs/download/WebRequest.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class LoadSongFileCtrl : public engine::Component {
 public:
  engine::GameObject* groupDownLoadError = nullptr;  // the error panel
  engine::GameObject* buttonRetry = nullptr;         // on the error panel
  engine::Text* textError = nullptr;                 // the error panel's message
  engine::GameObject* groupLoading = nullptr;        // hidden once the run starts
  engine::Image* fill = nullptr;                     // progress, 0 to 1
  std::map<std::string, float> dic_progress;         // "mp3" and "midi", 0 to 0.5 each
  bool stepSong = false;
  bool stepMid = false;
  bool isSongMidi = false;
  std::string _keyLocal;
  SongDataModel _song;

  void Start() override;

  void DownLoadSongData(const SongDataModel& song);
  void CheckAndCacheEmbedFile(const std::string& fileName);
  void OnProgressMp3(float p) { OnUpdateProgressUI("mp3", p); }
  void OnProgressMidi(float p) { OnUpdateProgressUI("midi", p); }
  void OnUpdateProgressUI(const std::string& key, float progress);
  void OnCompletedMp3(const std::shared_ptr<WebRequest::RequestResult>& w);
  void OnCompletedMidi(const std::shared_ptr<WebRequest::RequestResult>& w);
  void OnStepCompleted();
  void TryDownloadAgain();
  void BackToHome();

  float FillAmount() const { return fillAmount_; }

 private:
  void RequestTrack();
  void RequestNotes();
  void SetFill(float amount);
  void ShowError(bool canRetry);
  // Where a file comes from, for the run report: "built-in", "cache" or "server".
  void ReportSource(const std::string& kind, const std::string& fileName);

  float fillAmount_ = 0.0f;
  float reportedFill_ = -1.0f;
  std::vector<std::string> seededFiles_;
  bool refetchedNotes_ = false;  // a damaged cached note file was deleted and fetched again
};

}  // namespace game
