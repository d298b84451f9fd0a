/*
 * Fills a SonglistScrollView with the songs stored under the import location and toggles a hint
 * for the empty case. Reload does the work, once on every enable and again on each library change
 * while enabled, so changes made while the tab was hidden are picked up when it returns.
 */
#include "screens/songlist/MySongsList.h"

#include "platform/core/GameObject.h"
#include "platform/ui/RecyclingListView.h"
#include "platform/ui/Text.h"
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
  return self;
}

void MySongsList::OnEnable() {
  changed_ = MySongLibrary::OnChanged.Subscribe(this, [this] { Reload(); });
  Reload();
}

void MySongsList::OnDisable() {
  changed_.Reset();
}

void MySongsList::Reload() {
  // The list pointer is still null if OnEnable runs inside AddComponent, before Attach has
  // assigned it.
  if (!list || !GameServices::instance) return;
  // Starts from a fresh empty list, so when the catalogue has nothing for the location the old
  // songs disappear instead of lingering.
  list->songs.emplace();
  if (const auto* songs = GameServices::instance->catalogue.GetSongDataWithLocation(MySongImport::kLocation))
    for (const SongDataModel* song : *songs) list->songs->push_back(*song);
  if (hint) hint->gameObject()->SetActive(list->songs->empty());
  // The scroller is reloaded only once the list has initialised itself; before that just the data
  // is replaced.
  if (list->isInit && list->scroller) list->scroller->ReloadData();
}

}  // namespace game
