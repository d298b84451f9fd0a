/*
 * Puts a delete button on a song cell and removes the song after the player confirms. Show runs
 * for the song the cell displays, remembers its id and title and decides visibility; AskToDelete
 * then uses those remembered values to fill the confirm popup. The deletion itself happens in the
 * popup's callback, through MySongLibrary.
 */
#include "screens/songlist/MySongDeleteButton.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "screens/popups/ConfirmPopupData.h"
#include "session/l10n/Localization.h"
#include "session/l10n/LocalizedText.h"
#include "shell/look/MenuStyle.h"
#include "shell/navigation/PopupController.h"
#include "shell/navigation/PopupNames.h"
#include "songs/mysongs/MySongIds.h"
#include "songs/mysongs/MySongLibrary.h"

namespace game {

MySongDeleteButton* MySongDeleteButton::Build(engine::Transform* card) {
  engine::Button* button = LocalizedText::Attach(
      MenuStyle::Pill("Delete", card, "Delete", MenuStyle::kPink, MenuStyle::kInk, 30.0f), "652");
  // Above the Play button (100 high, centred on the right), its right edge in line with it.
  button->GetComponent<engine::RectTransform>()->Place({1.0f, 1.0f}, {1.0f, 1.0f}, {-30.0f, -6.0f},
                                                       {150.0f, 50.0f});
  auto* self = button->gameObject()->AddComponent<MySongDeleteButton>();
  button->onClick.AddListener([self] { self->AskToDelete(); });
  // Hidden until Show has seen a song that belongs to the player.
  button->gameObject()->SetActive(false);
  return self;
}

void MySongDeleteButton::Show(const SongDataModel& song) {
  id_ = song.id;
  // The name is optional; a song without one is asked about with an empty title.
  title_ = song.songName.value_or("");
  gameObject()->SetActive(MySongIds::IsMySong(song.id));
}

void MySongDeleteButton::AskToDelete() {
  PopupController* popups = PopupController::Instance();
  if (!popups || !MySongIds::IsMySong(id_)) return;
  // The callback captures this copy instead of the component: the cell may show another song, or
  // be gone, by the time the player answers, and the id must still be that of the song asked
  // about.
  const std::int32_t id = id_;
  popups->Popup(PopupNames::Confirm,
                ConfirmPopupData(
                    std::string(Localization::Get("701", "Delete this song?")),
                    Localization::Format("702", "“{0}” and its best will be gone from My songs.", title_),
                    [id](bool yes) {
                      // The library is looked up again at the answer, since it may have gone while
                      // the popup was open.
                      if (yes && MySongLibrary::instance) MySongLibrary::instance->Delete(id);
                    },
                    true));
}

}  // namespace game
