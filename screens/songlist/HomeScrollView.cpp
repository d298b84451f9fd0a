/*
 * Supplies a recycling list with its row count, heights and cells, and builds the tall cell for
 * the song played last. The row index decides what is shown: the two leading rows have their own
 * templates, and the rest are offset into the catalogue. The catalogue is looked up through
 * GameServices on each call, so the list keeps no copy of its own.
 */
#include "screens/songlist/HomeScrollView.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"
#include "screens/songlist/ItemSongGUI.h"
#include "screens/songlist/ItemSongInDisk.h"
#include "screens/songlist/ItemSongLayout.h"
#include "screens/songlist/ScrollText.h"
#include "session/l10n/LocalizedText.h"
#include "session/services/GameServices.h"
#include "shell/look/MenuStyle.h"
#include "shell/navigation/SceneConstant.h"

namespace game {
namespace {

using engine::UIFactory;
using S = MenuStyle;

// Null while there is no GameServices, which callers treat as an empty catalogue. The pointer
// leads to the live list, so use it within the call instead of storing it.
const std::vector<SongDataModel>* CatalogueSongs() {
  return GameServices::instance ? &GameServices::instance->catalogue.songs : nullptr;
}

}  // namespace

ItemSongInDisk* HomeScrollView::BuildLastPlayedCell(engine::Transform* parent) {
  engine::RectTransform* root = UIFactory::CreateRect("LastPlayed", parent);
  root->gameObject()->SetActive(false);  // enabled once its marquee is in place
  auto* cell = root->gameObject()->AddComponent<ItemSongInDisk>();
  engine::Image* card = S::Card("Card", &root->transform(), S::kNight);
  card->rectTransform()->Stretch(30.0f, 12.0f, 30.0f, 12.0f);
  engine::Transform* c = &card->transform();
  engine::Text* heading =
      LocalizedText::Attach(S::Label("Heading", c, "<b>Last played</b>", 44.0f, S::kGold), "306");
  S::CentreAt(heading, 40.0f, {900.0f, 70.0f});
  engine::Image* cover =
      UIFactory::CreateImage("Cover", c, engine::Color::White(), S::Picture("Covers/DefaultCover"));
  S::CentreAt(cover, 130.0f, {560.0f, 560.0f});
  cover->raycastTarget = false;
  cell->songName = ItemSongLayout::Marquee("Title", c, {90.0f, 720.0f}, 840.0f, 48.0f, S::kCard,
                                           engine::FontStyle::Normal);
  engine::Button* play = LocalizedText::Attach(S::Pill("Play", c, "Play", S::kAccent, S::kInk, 46.0f), "153");
  S::CentreAt(play, 810.0f, {300.0f, 100.0f});
  play->onClick.AddListener([cell] { cell->PlaySong(); });
  // Enabling runs the cell's OnEnable, which writes the caption only if songName is already set,
  // so this has to come after the marquee is assigned.
  root->gameObject()->SetActive(true);
  return cell;
}

void HomeScrollView::OnEnable() {
  // Not a location's list: only the refresh on a profile change.
  profile_ = GameServices::OnGameProfileChange.Subscribe(this, [this] { OnGameProfileChange(); });
  // Run once directly as well, so the list need not wait for the next profile change to be up to
  // date.
  OnGameProfileChange();
}

// The leading cells count even without a catalogue: no songs give 0 + 2 = 2 rows, ten songs give
// 12.
int HomeScrollView::GetNumberOfCells(engine::RecyclingListView&) {
  const auto* songs = CatalogueSongs();
  return (songs ? static_cast<int>(songs->size()) : 0) + kLeadingCells;
}

float HomeScrollView::GetCellViewSize(engine::RecyclingListView&, int index) {
  return index == kLastPlayedCell ? kLastPlayedHeight : kCellHeight;
}

engine::RecyclingListCell* HomeScrollView::GetCellView(engine::RecyclingListView& list, int index) {
  if (index == kLastPlayedCell)
    return list.DequeueCell("ItemSongInDisk", [this](engine::Transform* parent) {
      return static_cast<engine::RecyclingListCell*>(lastPlayedCellTemplate(parent));
    });
  if (index == kAdCell) return list.DequeueCell("WatchAdCell", adCellTemplate);
  ItemSongGUI* cell = ItemSongGUI::Dequeue(list, cellTemplate);
  const auto* songs = CatalogueSongs();
  // The song index also serves as the cell's row number, so numbering starts at the first song:
  // row 2 holds song 0 and reads "1".
  const int song = index - kLeadingCells;
  if (songs && song >= 0 && song < static_cast<int>(songs->size()))
    cell->ItemSongUpdate((*songs)[song], song, "", SceneConstant::Songlist);
  return cell;
}

}  // namespace game
