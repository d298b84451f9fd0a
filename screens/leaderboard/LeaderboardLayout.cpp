/*
 * Builds both leaderboard screens in code: each builder makes a canvas, puts its controller on it,
 * then creates the widgets and stores them in the controller's public fields. The file-local
 * helpers make the parts the two screens share, and BuildRow is the cell template that List gives
 * to each scroll view. Vertical positions are chained from the top bar's height, so a change to
 * one block moves those below it. Lists start inactive and are switched on by the controllers.
 */
#include "screens/leaderboard/LeaderboardLayout.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Mask.h"
#include "platform/ui/MultiStateVisual.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RecyclingListView.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/SoftMask.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UIFactory.h"
#include "screens/leaderboard/AvatarBox.h"
#include "screens/leaderboard/ItemLeaderboard.h"
#include "screens/leaderboard/LeaderboardController.h"
#include "screens/leaderboard/LeaderboardEachSongController.h"
#include "screens/leaderboard/LeaderboardScrollView.h"
#include "screens/menu/MenuLayout.h"
#include "session/l10n/LocalizedText.h"
#include "shell/look/MenuStyle.h"
#include "shell/navigation/SceneConstant.h"

namespace game {
namespace {

using engine::Color;
using engine::Image;
using engine::Text;
using engine::Transform;
using engine::UIFactory;
using S = MenuStyle;

// Widths are in canvas units. The name column starts 400 from the card's left edge and ends at
// 780, leaving the right side to the crowns or the score.
constexpr float kColumn = 1080.0f;
constexpr float kNameLeft = 400.0f;
constexpr float kNameWidth = 380.0f;
// In rank order, first to third. BuildRow indexes this with ItemLeaderboard::kMedals as its bound,
// so the array needs at least that many colours.
const Color kMedalColors[] = {S::kGold, Color::FromRgb(0xB8C0CC), Color::FromRgb(0xD08C4A)};

// A list filling the screen from `top` down to the bottom bar, hidden until it has rows.
LeaderboardScrollView* List(const std::string& name, Transform* parent, float top) {
  engine::RectTransform* view = UIFactory::CreateRect(name, parent);
  // The offsets run left, bottom, right, top: full width, clear of the bottom bar and of whatever
  // lies above `top`.
  view->Stretch(0.0f, MenuLayout::kBottomHeight, 0.0f, top);
  view->gameObject()->AddComponent<Image>()->color = Color::White().WithAlpha(0.0f);  // drags from the gaps
  // The mask clips rows to the view, using the invisible image above as its shape without drawing
  // it.
  view->gameObject()->AddComponent<engine::Mask>()->showMaskGraphic = false;
  engine::RectTransform* content = UIFactory::CreateRect("Content", view->gameObject());
  auto* scroll = view->gameObject()->AddComponent<engine::ScrollRect>();
  scroll->content = content;
  auto* recycling = view->gameObject()->AddComponent<engine::RecyclingListView>();
  recycling->paddingTop = 10.0f;
  recycling->paddingBottom = 30.0f;
  auto* list = view->gameObject()->AddComponent<LeaderboardScrollView>();
  // Without a scroller, the view's ReloadData only stores the items and shows nothing.
  list->scroller = recycling;
  // Called when the recycling list needs a row it cannot take from its reused ones.
  list->cellTemplate = [](Transform* cellParent) { return LeaderboardLayout::BuildRow(cellParent); };
  view->gameObject()->SetActive(false);
  return list;
}

// The label is centred, its top edge 200 units below the list's top; y is negative because it is
// measured down from the parent's top edge.
engine::GameObject* Loading(Transform* parent, float top) {
  Text* label = LocalizedText::Attach(S::Label("Loading", parent, "Loading…", 48.0f, S::kMuted), "503");
  label->rectTransform()->Place({0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -(top + 200.0f)}, {800.0f, 80.0f});
  return label->gameObject();
}

engine::GameObject* Canvas(const std::string& name) {
  engine::GameObject* canvas = UIFactory::CreateCanvas(name);
  // Created first so that everything added later draws over it, and it takes no touches itself.
  UIFactory::CreateImage("Background", &canvas->transform(), S::kPaper)->raycastTarget = false;
  return canvas;
}

// A card that is itself the toggle, with an accent card inside it that shows while the toggle is
// on. The label is created after that card so that it stays readable over it. Neither child takes
// touches, so a tap anywhere reaches the card.
engine::Toggle* Tab(const std::string& name, Transform* parent, const std::string& label, const char* key,
                    float left, float top) {
  Image* back = S::Card(name, parent, S::kCard);
  S::At(back, {left, top}, {300.0f, 96.0f});
  auto* toggle = back->gameObject()->AddComponent<engine::Toggle>();
  Image* on = S::Card("On", &back->transform(), S::kAccent);
  on->raycastTarget = false;
  toggle->checkmark = on->gameObject();
  toggle->SetIsOnWithoutNotify(false);  // its look, now that it has one
  Text* text = LocalizedText::Attach(
      S::Label("Label", &back->transform(), "<b>" + label + "</b>", 42.0f, S::kInk), key);
  text->raycastTarget = false;
  return toggle;
}

}  // namespace

// The builders ignore the scene they are passed, since each creates its own canvas.
void LeaderboardLayout::Register() {
  engine::SceneManager::RegisterScene(SceneConstant::Leaderboard, [](engine::Scene&) { BuildLeaderboard(); });
  engine::SceneManager::RegisterScene(SceneConstant::LeaderboardEachSong,
                                      [](engine::Scene&) { BuildLeaderboardEachSong(); });
}

void LeaderboardLayout::BuildLeaderboard() {
  engine::GameObject* canvas = Canvas(SceneConstant::Leaderboard);
  auto* screen = canvas->AddComponent<LeaderboardController>();
  Transform* root = &canvas->transform();
  // With this value called T, the blocks stack with gaps of 20: the player's panel covers T to
  // T+150, the tabs T+170 to T+266, and the lists begin at T+286.
  const float top = MenuLayout::kTopHeight + 20.0f;

  Image* me = S::Card("Me", root, S::kNight);
  me->rectTransform()->Place({0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -top}, {kColumn - 60.0f, 150.0f});
  Text* rankLabel =
      LocalizedText::Attach(S::Label("RankLabel", &me->transform(), "Your rank", 34.0f, S::kLine), "406");
  S::At(rankLabel, {40.0f, 20.0f}, {260.0f, 50.0f});
  // A dash stands in for the rank until the controller has one to show.
  screen->indexMeText = TextFromData::Mark(S::Label("Rank", &me->transform(), "-", 60.0f, S::kGold));
  screen->indexMeText->fontStyle = engine::FontStyle::Bold;
  S::At(screen->indexMeText, {40.0f, 66.0f}, {260.0f, 70.0f});
  screen->nameText = TextFromData::Mark(S::Label("Name", &me->transform(), "", 48.0f, S::kCard));
  // Turned off so that tags inside a player's name are shown as characters and not read as
  // formatting.
  screen->nameText->richText = false;
  screen->nameText->alignment = engine::TextAnchor::MiddleLeft;
  S::At(screen->nameText, {320.0f, 40.0f}, {640.0f, 70.0f});

  const float tabsTop = top + 170.0f;
  // The tabs are 300 wide, so they cover 220 to 520 and 560 to 860, which leaves 220 free on both
  // sides of a 1080 column.
  screen->globalBtn = Tab("Global", root, "Global", "407", 220.0f, tabsTop);
  screen->friendBtn = Tab("Friends", root, "Friends", "408", 560.0f, tabsTop);
  // Global is the tab on at the start. It is set silently, as the screen has no lists yet for
  // OnToggleClick to switch.
  screen->globalBtn->SetIsOnWithoutNotify(true);
  // A tab turned on turns the other off; a tap on the tab already on keeps it on.
  for (auto pair :
       {std::pair{screen->globalBtn, screen->friendBtn}, {screen->friendBtn, screen->globalBtn}}) {
    // Plain pointers are copied out of the pair because the listener outlives this loop variable.
    engine::Toggle* tab = pair.first;
    engine::Toggle* other = pair.second;
    tab->onValueChanged.AddListener([screen, tab, other](bool on) {
      // The silent setter matters here and on the next line. If turning the other tab off raised
      // its event, its listener would get false and turn it straight back on, leaving both on. A
      // repeated tap also returns before OnToggleClick, as the shown list has not changed.
      if (!on) return tab->SetIsOnWithoutNotify(true);
      other->SetIsOnWithoutNotify(false);
      screen->OnToggleClick();
    });
  }

  const float listTop = tabsTop + 116.0f;
  // Both lists fill the same area, so no more than one should be active at a time.
  screen->globalList = List("GlobalList", root, listTop);
  screen->friendList = List("FriendList", root, listTop);
  screen->loading = Loading(root, listTop);
}

void LeaderboardLayout::BuildLeaderboardEachSong() {
  engine::GameObject* canvas = Canvas(SceneConstant::LeaderboardEachSong);
  auto* screen = canvas->AddComponent<LeaderboardEachSongController>();
  Transform* root = &canvas->transform();
  // From this value T, the heading covers T to T+40, the song's name T+36 to T+106, and the list
  // starts at T+120. The back button spans 30 to 230 across, and the texts begin at 260.
  const float top = MenuLayout::kTopHeight + 20.0f;

  engine::Button* back =
      LocalizedText::Attach(S::Pill("Back", root, "Back", S::kLine, S::kInk, 42.0f), "554");
  back->GetComponent<engine::RectTransform>()->Place({0.0f, 1.0f}, {0.0f, 1.0f}, {30.0f, -top},
                                                     {200.0f, 96.0f});
  // Capturing the raw pointer relies on the button and the controller living on the same canvas.
  back->onClick.AddListener([screen] { screen->GoBack(); });
  Text* heading = LocalizedText::Attach(S::Label("Heading", root, "Best scores", 36.0f, S::kMuted), "410");
  heading->alignment = engine::TextAnchor::MiddleLeft;
  heading->rectTransform()->Place({0.0f, 1.0f}, {0.0f, 1.0f}, {260.0f, -top}, {780.0f, 40.0f});
  screen->songNameTxt = TextFromData::Mark(S::Label("SongName", root, "", 56.0f, S::kInk));
  screen->songNameTxt->fontStyle = engine::FontStyle::Bold;
  screen->songNameTxt->alignment = engine::TextAnchor::MiddleLeft;
  screen->songNameTxt->rectTransform()->Place({0.0f, 1.0f}, {0.0f, 1.0f}, {260.0f, -(top + 36.0f)},
                                              {780.0f, 70.0f});

  const float listTop = top + 120.0f;
  screen->list = List("List", root, listTop);
  screen->loading = Loading(root, listTop);
}

// Builds one row with placeholder texts; ItemLeaderboard fills it through the fields set here.
// Positions are relative to the card, not the row.
ItemLeaderboard* LeaderboardLayout::BuildRow(Transform* parent) {
  engine::RectTransform* rowRoot = UIFactory::CreateRect("Row", parent);
  auto* row = rowRoot->gameObject()->AddComponent<ItemLeaderboard>();
  Image* card = S::Card("Card", &rowRoot->transform(), S::kCard);
  // With rows 245 high, the 12-unit insets leave a card 221 high and a gap of 24 between
  // neighbouring cards.
  card->rectTransform()->Stretch(30.0f, 12.0f, 30.0f, 12.0f);
  Transform* c = &card->transform();

  // The medal sits behind the rank of the first three rows.
  engine::RectTransform* medals = UIFactory::CreateRect("Medal", c);
  S::At(medals, {30.0f, 55.0f}, {110.0f, 110.0f});
  row->visualStateMedal = medals->gameObject()->AddComponent<engine::MultiStateVisual>();
  // State "0" lists no objects and so stands for a row without a medal. States "1" and up each
  // list just their own circle, so picking a state by its name shows one medal at most.
  row->visualStateMedal->AddState("0", {});
  for (int i = 0; i < ItemLeaderboard::kMedals; ++i) {
    Image* medal = UIFactory::CreateImage("Medal" + std::to_string(i + 1), &medals->transform(),
                                          kMedalColors[i], S::Picture("Art/UI/circle"));
    medal->raycastTarget = false;
    row->visualStateMedal->AddState(std::to_string(i + 1), {medal->gameObject()});
  }
  row->index = TextFromData::Mark(S::Label("Index", c, "1", 48.0f, S::kInk));
  row->index->fontStyle = engine::FontStyle::Bold;
  // Centred on the medal: the label covers 75 to 145 down the card and the medal 55 to 165, both
  // with their middle at 110.
  S::At(row->index, {30.0f, 75.0f}, {110.0f, 70.0f});

  Image* frame = UIFactory::CreateImage("Avatar", c, S::kLine, S::Picture("Art/UI/circle"));
  S::At(frame, {170.0f, 30.0f}, {160.0f, 160.0f});
  frame->raycastTarget = false;
  // The picture is a child of the grey circle, which remains as its backing while no avatar is
  // loaded.
  Image* picture =
      UIFactory::CreateImage("Picture", &frame->transform(), Color::White(), S::Picture("Art/UI/circle"));
  picture->raycastTarget = false;
  row->avatarBox = picture->gameObject()->AddComponent<AvatarBox>();
  row->avatarBox->anchorRect2Parent = true;

  // A long name fades out at the column's end.
  engine::RectTransform* nameArea = UIFactory::CreateRect("NameArea", c);
  // The area starts 20 before the name column and the label is inset by 20, so text begins at 400,
  // level with the line below it. It ends at 800, with the fade over the last 40 units, from 760.
  S::At(nameArea, {kNameLeft - 20.0f, 40.0f}, {kNameWidth + 40.0f, 70.0f});
  auto* fade = nameArea->gameObject()->AddComponent<engine::SoftMask>();
  fade->fadeLeft = 0.0f;
  fade->fadeRight = 40.0f;
  fade->fadeTop = fade->fadeBottom = 0.0f;
  row->userName = TextFromData::Mark(S::Label("UserName", &nameArea->transform(), "", 46.0f, S::kInk));
  row->userName->richText = false;  // a player's name is shown as typed
  row->userName->fontStyle = engine::FontStyle::Bold;
  row->userName->alignment = engine::TextAnchor::MiddleLeft;
  // Much wider than its area, so a long name runs on in one line into the fade instead of being
  // squeezed into the column.
  row->userName->rectTransform()->Place({0.0f, 0.5f}, {0.0f, 0.5f}, {20.0f, 0.0f}, {1200.0f, 70.0f});
  row->level = TextFromData::Mark(S::Label("Level", c, "Lv.0", 38.0f, S::kMuted));
  row->level->alignment = engine::TextAnchor::MiddleLeft;
  S::At(row->level, {kNameLeft, 120.0f}, {kNameWidth, 56.0f});

  row->crown = TextFromData::Mark(S::Label("Crown", c, "0", 48.0f, S::kInk));
  row->crown->fontStyle = engine::FontStyle::Bold;
  row->crown->alignment = engine::TextAnchor::MiddleRight;
  // The number's right edge is 100 from the card's right. The icon starts 14 past it and is 56
  // wide, so it ends 30 from the card's edge.
  row->crown->rectTransform()->Place({1.0f, 0.5f}, {1.0f, 0.5f}, {-100.0f, 0.0f}, {140.0f, 70.0f});
  Image* crownIcon =
      UIFactory::CreateImage("Icon", &row->crown->transform(), S::kGold, S::Picture("Art/UI/crown"));
  crownIcon->rectTransform()->Place({1.0f, 0.5f}, {0.0f, 0.5f}, {14.0f, 0.0f}, {56.0f, 56.0f});
  crownIcon->raycastTarget = false;

  // The score takes the same place as the crowns (260 to 40 from the right edge, against 240 to
  // 100 for the crown number), so a row has room for only one of them.
  row->score = TextFromData::Mark(S::Label("Score", c, "0", 48.0f, S::kAccentInk));
  row->score->fontStyle = engine::FontStyle::Bold;
  row->score->alignment = engine::TextAnchor::MiddleRight;
  row->score->rectTransform()->Place({1.0f, 0.5f}, {1.0f, 0.5f}, {-40.0f, 0.0f}, {220.0f, 70.0f});
  return row;
}

}  // namespace game
