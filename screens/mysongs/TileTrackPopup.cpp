/*
 * Builds the track popup and runs its two asynchronous requests to the song library: listing a
 * song's tracks, then remaking its tiles from a chosen one. OnActived resets the state and asks
 * for the list, ShowTracks stores the answer in choices_, and the list view draws its rows from
 * there. A tapped row goes through Choose, the confirm popup and Rechart. Each request takes a new
 * number from request_, and its callback compares that number before touching the popup, so an
 * outdated answer cannot overwrite newer state.
 */
#include "screens/mysongs/TileTrackPopup.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"
#include "player/UserDataHelper.h"
#include "screens/mysongs/TileTrackRow.h"
#include "screens/popups/ConfirmPopupData.h"
#include "screens/popups/PopupFrame.h"
#include "session/l10n/Localization.h"
#include "session/l10n/LocalizedText.h"
#include "shell/look/MenuStyle.h"
#include "shell/navigation/PopupController.h"
#include "shell/navigation/PopupNames.h"
#include "shell/navigation/PopupTemplates.h"
#include "songs/mysongs/MySongLibrary.h"

namespace game {
namespace {

using engine::UIFactory;
using S = MenuStyle;

constexpr float kPanelWidth = 960.0f;
constexpr float kPanelHeight = 1400.0f;
constexpr float kMargin = 40.0f;
// 960 less 40 on both sides leaves 880, the width of the texts and of the list rows.
constexpr float kInner = kPanelWidth - 2.0f * kMargin;
constexpr float kListTop = 300.0f;
constexpr float kListBottom = 180.0f;  // room for Close under the list

engine::GameObject* Build(engine::Transform* parent) {
  engine::RectTransform* root = PopupFrame::Root(TileTrackPopup::kName, parent);
  auto* popup = root->gameObject()->AddComponent<TileTrackPopup>();
  engine::Transform* p = &PopupFrame::Frame(root, popup, {kPanelWidth, kPanelHeight})->transform();
  engine::Text* title = LocalizedText::Attach(S::Label("Title", p, "<b>Tracks</b>", 64.0f, S::kInk), "706");
  S::CentreAt(title, 40.0f, {kInner, 90.0f});
  // The song's title is the file's text, shown as written.
  popup->songTitle = TextFromData::Mark(S::Label("Song", p, "", 40.0f, S::kMuted));
  popup->songTitle->richText = false;
  S::CentreAt(popup->songTitle, 130.0f, {kInner, 60.0f});
  popup->statusText = TextFromData::Mark(S::Label("Status", p, "", 36.0f, S::kInk));
  popup->statusText->wrap = true;
  S::CentreAt(popup->statusText, 195.0f, {kInner, 100.0f});

  engine::RectTransform* view = UIFactory::CreateRect("List", p);
  // The insets leave the list 1400 - 300 - 180 = 920 of height and 880 of width.
  view->Stretch(kMargin, kListBottom, kMargin, kListTop);
  view->gameObject()->AddComponent<engine::Image>()->color = S::kLine;
  view->gameObject()->AddComponent<engine::Mask>();
  engine::RectTransform* content = UIFactory::CreateRect("Content", view->gameObject());
  view->gameObject()->AddComponent<engine::ScrollRect>()->content = content;
  popup->list = view->gameObject()->AddComponent<engine::RecyclingListView>();
  popup->list->paddingTop = popup->list->paddingBottom = 8.0f;
  popup->list->SetDataSource(popup);

  engine::Button* close = LocalizedText::Attach(S::Pill("Close", p, "Close", S::kLine, S::kInk), "737");
  // Centred by hand: (960 - 420) / 2 = 270 from the left. The top is at 1400 - 180 + 40 = 1260,
  // which is 40 below the list, and the height of 110 leaves 30 to the panel's edge.
  S::At(close, {(kPanelWidth - 420.0f) / 2.0f, kPanelHeight - kListBottom + 40.0f}, {420.0f, 110.0f});
  close->onClick.AddListener([popup] { popup->OnClose(); });
  return root->gameObject();
}

}  // namespace

void TileTrackPopup::Register() {
  PopupTemplates::Register("Popups/" + kName, Build);
}

void TileTrackPopup::Open(const SongDataModel& song) {
  if (PopupController* popups = PopupController::Instance()) popups->Popup(kName, song);
}

void TileTrackPopup::ClearBest(std::int32_t id) {
  UserDataHelper* helper = UserDataHelper::instance;
  if (!helper || !helper->user_data) return;
  // Saves only when an entry was really removed, so a song without a best causes no write.
  if (std::erase_if(helper->user_data->song_data, [id](const UserDataSong& s) { return s.id == id; }) > 0)
    helper->SaveLocal();
}

void TileTrackPopup::OnActived(const std::any& data) {
  Controller::OnActived(data);
  // The pointer form of any_cast gives null for an empty any or another type instead of throwing,
  // which leads to the error and the close below.
  const auto* song = std::any_cast<SongDataModel>(&data);
  if (!song) {
    engine::Log::Error("Tracks: opened without a song");
    OnClose();
    return;
  }
  song_ = *song;
  // Emptied before the reload, so rows of a song shown earlier do not stay up while the new list
  // is read. With no options, Choose also refuses every number.
  choices_ = TileTrackChoices();
  // A rechart from an earlier opening skips this flag when its number is out of date, so a
  // reopened popup has to clear it here.
  busy_ = false;
  if (songTitle) songTitle->SetText(song_.songName.value_or(""));
  if (list) list->ReloadData();
  MySongLibrary* library = MySongLibrary::instance;
  if (!library) {
    engine::Log::Error("Tracks: no song library to read song " + std::to_string(song_.id) + " from");
    ShowStatus(Localization::Format("707", "The tiles stay as they were: {0}", "the songs are not loaded"));
    return;
  }
  ShowStatus(std::string(Localization::Get("739", "Reading the song…")));
  // Taken before the call, so that the answer matches even if the callback were to run at once.
  const int request = ++request_;
  engine::Ref<TileTrackPopup> self(this);
  library->ListTileTracks(song_.id, [self, request](const TileTrackChoices& choices) {
    if (self && self->request_ == request) self->ShowTracks(choices);
  });
}

void TileTrackPopup::ShowTracks(const TileTrackChoices& choices) {
  // Stored on failure too, because the row count and Choose both read choices_.
  choices_ = choices;
  if (!choices.list) {
    engine::Log::Error("Tracks: the tracks of song " + std::to_string(song_.id) +
                       " cannot be read: " + choices.list.error);
    ShowStatus(Localization::Format("707", "The tiles stay as they were: {0}", choices.list.error));
  } else {
    ShowStatus("");
  }
  if (list) list->ReloadData();
}

// Asks for confirmation and goes on to Rechart only on a yes. Numbers start at 1, so number 3 is
// options[2]; 0 and anything past the size are refused. So are the current track, an unplayable
// one, and any choice while tiles are being made.
void TileTrackPopup::Choose(std::size_t number) {
  PopupController* popups = PopupController::Instance();
  if (!popups || busy_ || number == choices_.current || number == 0 || number > choices_.list.options.size())
    return;
  const TileTrackOption& option = choices_.list.options[number - 1];
  if (option.unplayable != NoTilesBecause::Playable) return;
  const std::string track =
      option.name.empty() ? Localization::Format("708", "Track {0}", option.number) : option.name;
  engine::Ref<TileTrackPopup> self(this);
  const int request = request_;
  popups->Popup(PopupNames::Confirm,
                ConfirmPopupData(
                    std::string(Localization::Get("714", "Change the tiles?")),
                    Localization::Format(
                        "715", "The tiles will come from “{0}”, and the song's best will be cleared.", track),
                    [self, request, number](bool yes) {
                      // The number is compared but not raised here: if another request was made
                      // while the question was up, the yes no longer counts.
                      if (yes && self && self->request_ == request) self->Rechart(number);
                    },
                    true));
}

void TileTrackPopup::Rechart(std::size_t number) {
  MySongLibrary* library = MySongLibrary::instance;
  if (!library) return;
  // Choose turns away further choices until the answer to this request clears the flag or the
  // popup is opened again.
  busy_ = true;
  const int request = ++request_;
  engine::Ref<TileTrackPopup> self(this);
  library->ChooseTileTrack(song_.id, number, [self, request](const RechartResult& result) {
    // Whether or not the popup is still open: the best was made on tiles that are gone.
    if (result.song) ClearBest(result.id);
    // From here on the popup itself is touched, so it must still exist and still be waiting for
    // this request. On failure it stays open with the reason, and another track can be chosen.
    if (!self || self->request_ != request) return;
    self->busy_ = false;
    if (result.song) {
      self->OnClose();
      return;
    }
    self->ShowStatus(Localization::Format("707", "The tiles stay as they were: {0}", result.error));
  });
}

void TileTrackPopup::ShowStatus(const std::string& text) {
  if (statusText) statusText->SetText(text);
}

int TileTrackPopup::GetNumberOfCells(engine::RecyclingListView&) {
  return static_cast<int>(choices_.list.options.size());
}

float TileTrackPopup::GetCellViewSize(engine::RecyclingListView&, int) {
  return TileTrackRow::kHeight;
}

// Takes a row from the view, which calls the builder when it needs a new one. The handler and the
// contents are set on each call, since a reused row still holds those of another track.
engine::RecyclingListCell* TileTrackPopup::GetCellView(engine::RecyclingListView& view, int index) {
  auto* row = static_cast<TileTrackRow*>(
      view.DequeueCell(TileTrackRow::kReuseIdentifier,
                       [](engine::Transform* parent) { return TileTrackRow::Build(parent, kInner); }));
  row->onChoose = [this](std::size_t number) { Choose(number); };
  const TileTrackOption& option = choices_.list.options[static_cast<std::size_t>(index)];
  // The row reports option.number back, and Choose takes it as the index plus one, so the options
  // must be numbered from 1 in list order.
  row->Show(option, option.number == choices_.current);
  return row;
}

}  // namespace game
