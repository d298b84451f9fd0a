/*
 * Turns the song library's import events into one card. OnProgress and OnImported store what
 * happened, then call Refresh, which derives the card's visibility, texts and bar from that stored
 * state. A finished import leaves new songs or refusals behind until Dismiss clears them, whether
 * by a tap, by "Play" or by the timer in Update.
 */
#include "screens/importstatus/ImportStatus.h"

#include <algorithm>
#include <filesystem>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "session/l10n/Localization.h"
#include "shell/navigation/SceneConstant.h"
#include "songs/mysongs/MySongLibrary.h"

namespace game {

namespace {

std::string FileName(const std::string& path) {
  return std::filesystem::path(path).filename().string();
}

}  // namespace

bool ImportStatus::Shown() const {
  return card && card->activeSelf();
}

void ImportStatus::Dismiss() {
  newSongs_.clear();
  refusals_.clear();
  Refresh();
}

void ImportStatus::Start() {
  if (cardButton) cardButton->onClick.AddListener([this] { Dismiss(); });
  if (play) play->onClick.AddListener([this] { PlayNewSong(); });
  Refresh();
}

void ImportStatus::OnEnable() {
  overPlay_ = OverPlay();
  progressHook_ = MySongLibrary::OnImportProgress.Subscribe(
      this, [this](const std::string& path, std::size_t index, std::size_t count, float done) {
        OnProgress(path, index, count, done);
      });
  importedHook_ = MySongLibrary::OnImported.Subscribe(this, [this](const MySongResult& r) { OnImported(r); });
}

// Events raised while the component is disabled are not heard, as both subscriptions end here and
// OnEnable makes new ones.
void ImportStatus::OnDisable() {
  progressHook_.Reset();
  importedHook_.Reset();
}

void ImportStatus::Update() {
  // The play scene comes and goes by scene loads, so this is asked every frame.
  if (const bool overPlay = OverPlay(); overPlay != overPlay_) {
    overPlay_ = overPlay;
    Refresh();
  }
  // The countdown stands still while the card is hidden or files import, so a result that came
  // during a run still gets its full six seconds afterwards. A refusal stops it altogether.
  if (!Shown() || progress_ || !refusals_.empty()) return;
  resultShownFor_ += engine::Time::unscaledDeltaTime;
  if (resultShownFor_ >= kResultSeconds) Dismiss();
}

bool ImportStatus::OverPlay() {
  return engine::SceneManager::ActiveScene().name() == SceneConstant::GamePlay;
}

void ImportStatus::OnProgress(const std::string& path, std::size_t index, std::size_t count, float done) {
  progress_ = Progress{FileName(path), index, count, done};
  Refresh();
}

void ImportStatus::OnImported(const MySongResult& result) {
  // A song whose id is already listed is not added again, so two results with the same id count as
  // one new song.
  if (!result.song)
    refusals_.push_back(
        Localization::Format("705", "{0} cannot be played: {1}", FileName(result.path), result.error));
  else if (std::none_of(newSongs_.begin(), newSongs_.end(),
                        [&](const SongDataModel& s) { return s.id == result.song->id; }))
    newSongs_.push_back(*result.song);
  // With more files queued the progress stays until the next OnProgress, so the card does not flip
  // to a result between files.
  if (result.queued == 0) progress_.reset();
  resultShownFor_ = 0.0f;
  Refresh();
}

void ImportStatus::PlayNewSong() {
  if (newSongs_.empty()) return;
  // Copied first, because Dismiss empties newSongs_ and a reference into it would dangle.
  const SongDataModel song = newSongs_.front();
  Dismiss();
  if (playSong) playSong(song);
}

void ImportStatus::Refresh() {
  if (!card) return;
  const bool show = !overPlay_ && (progress_ || HasResult());
  card->SetActive(show);
  if (!show) return;
  const bool importing = progress_.has_value();
  if (bar) bar->SetActive(importing);
  if (play) play->gameObject()->SetActive(!importing && !newSongs_.empty());
  if (dismissHint) dismissHint->gameObject()->SetActive(!importing);
  // While files import the card lets taps through to the screen; a result takes the tap that closes it.
  if (cardButton)
    if (auto* image = cardButton->GetComponent<engine::Image>()) image->raycastTarget = !importing;
  if (importing) {
    if (message)
      message->SetText(Localization::Format("704", "Importing {0} ({1} of {2})", progress_->file,
                                            progress_->index + 1, progress_->count));
    // Finished files count whole and the current one by its share: index 1 of 4 with done 0.5
    // gives (1 + 0.5) / 4 = 0.375.
    if (barFill)
      barFill->fillAmount =
          (static_cast<float>(progress_->index) + progress_->done) / static_cast<float>(progress_->count);
  } else if (message) {
    message->SetText(ResultText());
  }
}

std::string ImportStatus::ResultText() const {
  std::vector<std::string> lines;
  if (newSongs_.size() == 1)
    lines.push_back(
        Localization::Format("716", "“{0}” is in My songs.", newSongs_.front().songName.value_or("")));
  else if (newSongs_.size() > 1)
    lines.push_back(Localization::Format("717", "“{0}” and {1} more are in My songs.",
                                         newSongs_.front().songName.value_or(""), newSongs_.size() - 1));
  // With five refusals the first two are written out and a last line counts the other 3; with two
  // or fewer that line is left out.
  const std::size_t listed = std::min(refusals_.size(), kRefusalsListed);
  lines.insert(lines.end(), refusals_.begin(), refusals_.begin() + static_cast<std::ptrdiff_t>(listed));
  if (refusals_.size() > listed)
    lines.push_back(
        Localization::Format("718", "{0} more files cannot be played.", refusals_.size() - listed));
  std::string text;
  for (const std::string& line : lines) text += (text.empty() ? "" : "\n") + line;
  return text;
}

}  // namespace game
