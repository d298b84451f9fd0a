#include "screens/songlist/MySongsList.h"

#include <filesystem>

#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RecyclingListView.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"
#include "screens/songlist/SonglistScrollView.h"
#include "session/l10n/Localization.h"
#include "session/l10n/LocalizedText.h"
#include "session/services/GameServices.h"
#include "shell/look/MenuStyle.h"
#include "songs/mysongs/MySongImport.h"
#include "songs/mysongs/MySongLibrary.h"

namespace game {

MySongsList* MySongsList::Attach(SonglistScrollView* list) {
  engine::Transform* panel = &list->transform();
  auto* self = list->gameObject()->AddComponent<MySongsList>();
  self->list = list;
  self->hint =
      MenuStyle::Label("Hint", panel,
                       std::string(Localization::Get(
                           "703", "Drop MIDI files on the window to play them here, with their music.")),
                       40.0f, MenuStyle::kMuted);
  MenuStyle::CentreAt(self->hint, 200.0f, {900.0f, 200.0f});
  self->hint->raycastTarget = false;

  engine::Image* bar = MenuStyle::Card("Progress", panel, MenuStyle::kCard);
  MenuStyle::CentreAt(bar, 10.0f, {960.0f, 90.0f});
  self->progress = bar->gameObject();
  self->progressFill = engine::UIFactory::CreateImage("Fill", &bar->transform(), MenuStyle::kAccent);
  self->progressFill->type = engine::Image::Type::Filled;
  self->progressFill->fillMethod = engine::Image::FillMethod::Horizontal;
  self->progressFill->rectTransform()->Stretch(8.0f, 8.0f, 8.0f, 8.0f);
  self->progressFill->raycastTarget = false;
  // Filled from the import's file names and the reader's messages.
  self->progressText =
      TextFromData::Mark(MenuStyle::Label("Text", &bar->transform(), "", 34.0f, MenuStyle::kInk));
  self->progressText->rectTransform()->Stretch(20.0f, 0.0f, 20.0f, 0.0f);
  self->progressText->raycastTarget = false;
  self->progress->SetActive(false);
  return self;
}

void MySongsList::OnEnable() {
  changed_ = MySongLibrary::OnChanged.Subscribe(this, [this] { Reload(); });
  progress_ = MySongLibrary::OnImportProgress.Subscribe(
      this, [this](const std::string& path, std::size_t index, std::size_t count, float done) {
        ShowProgress(path, index, count, done);
      });
  imported_ = MySongLibrary::OnImported.Subscribe(this, [this](const MySongResult& r) { ShowResult(r); });
  Reload();
}

void MySongsList::OnDisable() {
  changed_.Reset();
  progress_.Reset();
  imported_.Reset();
}

void MySongsList::Reload() {
  if (!list || !GameServices::instance) return;
  list->songs.emplace();
  if (const auto* songs = GameServices::instance->catalogue.GetSongDataWithLocation(MySongImport::kLocation))
    for (const SongDataModel* song : *songs) list->songs->push_back(*song);
  if (hint) hint->gameObject()->SetActive(list->songs->empty());
  if (list->isInit && list->scroller) list->scroller->ReloadData();
}

void MySongsList::ShowProgress(const std::string& path, std::size_t index, std::size_t count, float done) {
  if (!progress) return;
  progress->SetActive(true);
  if (progressFill) progressFill->fillAmount = (static_cast<float>(index) + done) / static_cast<float>(count);
  if (progressText)
    progressText->SetText(Localization::Format("704", "Importing {0} ({1} of {2})",
                                               std::filesystem::path(path).filename().string(), index + 1,
                                               count));
}

void MySongsList::ShowResult(const MySongResult& result) {
  if (!progress || !progressText) return;
  if (!result.song) {
    // A refusal stays on the bar, so the player can read why.
    progress->SetActive(true);
    if (progressFill) progressFill->fillAmount = 0.0f;
    progressText->SetText(Localization::Format("705", "{0} cannot be played: {1}",
                                               std::filesystem::path(result.path).filename().string(),
                                               result.error));
  } else if (MySongLibrary::instance && !MySongLibrary::instance->Importing()) {
    progress->SetActive(false);
  }
}

}  // namespace game
