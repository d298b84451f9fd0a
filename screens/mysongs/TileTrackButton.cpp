/*
 * Puts a button on a song cell's card and keeps the song it stands for. Build makes the button and
 * wires the tap; Show then sets the song and decides on visibility, and a tap hands that song to
 * the popup.
 */
#include "screens/mysongs/TileTrackButton.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "screens/mysongs/TileTrackPopup.h"
#include "session/l10n/LocalizedText.h"
#include "shell/look/MenuStyle.h"
#include "songs/mysongs/MySongIds.h"

namespace game {

TileTrackButton* TileTrackButton::Build(engine::Transform* card) {
  engine::Button* button = LocalizedText::Attach(
      MenuStyle::Pill("Tracks", card, "Tracks", MenuStyle::kPaper, MenuStyle::kAccentInk, 30.0f), "706");
  // Beside the delete button (150 wide, 30 from the card's right edge), with a gap of 16.
  button->GetComponent<engine::RectTransform>()->Place({1.0f, 1.0f}, {1.0f, 1.0f}, {-196.0f, -6.0f},
                                                       {150.0f, 50.0f});
  auto* self = button->gameObject()->AddComponent<TileTrackButton>();
  button->onClick.AddListener([self] { self->Open(); });
  // Hidden until Show has supplied a song, since Open does nothing without one.
  button->gameObject()->SetActive(false);
  return self;
}

void TileTrackButton::Show(const SongDataModel& song) {
  // Open passes on this copy, so the caller's record need not outlive the call.
  song_ = song;
  gameObject()->SetActive(MySongIds::IsMySong(song.id));
}

void TileTrackButton::Open() const {
  if (song_ && MySongIds::IsMySong(song_->id)) TileTrackPopup::Open(*song_);
}

}  // namespace game
