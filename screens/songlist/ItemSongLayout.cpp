/*
 * Assembles a song row's object tree in code and wires it to an ItemSongGUI. Build adds that
 * component first, then creates the visible parts, storing those the cell must change later in its
 * fields and binding the buttons to its methods. The playable and locked looks sit in separate
 * groups and the free-revive offer lies over the card, so ItemSongUpdate changes the kind of row
 * by switching groups on and off. The state names and their order set here are what ItemSongGUI
 * selects by, so the two must change together.
 */
#include "screens/songlist/ItemSongLayout.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/Image.h"
#include "platform/ui/MultiStateVisual.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SoftMask.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"
#include "screens/mysongs/TileTrackButton.h"
#include "screens/songlist/ItemSongGUI.h"
#include "screens/songlist/ItemSongTagElement.h"
#include "screens/songlist/MySongDeleteButton.h"
#include "screens/songlist/ScrollText.h"
#include "session/l10n/LocalizedText.h"
#include "shell/look/MenuStyle.h"
#include "shell/look/RatingMarks.h"

namespace game {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Image;
using engine::Text;
using engine::Transform;
using engine::UIFactory;
using engine::Vector2;
using S = MenuStyle;

// The cover spans 90 to 260 and a marquee's area starts one fade width further left than its text,
// at 300 - 30 = 270, so 10 units stay free between them.
constexpr float kTextLeft = 300.0f;
constexpr float kTextWidth = 440.0f;
constexpr float kMarqueeFade = 30.0f;  // the gap beside the cover: no title letter shows cut there

// Seven looks: 0 to 3 stars of three lit, then three crowns with 1 to 3 lit.
engine::MultiStateVisual* StarRow(Transform* parent, Vector2 topLeft) {
  engine::RectTransform* row = UIFactory::CreateRect("Stars", parent);
  S::At(row, topLeft, {150.0f, 44.0f});
  auto* visual = row->gameObject()->AddComponent<engine::MultiStateVisual>();
  // States are added from 0 upwards, so a state's position and its name both equal the star value
  // that ItemSongGUI::StarState returns. State 5, for example, is two gold crowns and one in the
  // line colour.
  for (int state = 0; state <= ItemSongGUI::kMaxStarState; ++state) {
    engine::RectTransform* look = UIFactory::CreateRect("State" + std::to_string(state), &row->transform());
    const RatingMarks marks = RatingMarks::Of(state);
    for (int i = 0; i < RatingMarks::kMarks; ++i) {
      Image* icon = UIFactory::CreateImage(marks.crowns ? "Crown" : "Star", &look->transform(),
                                           i < marks.lit ? S::kGold : S::kLine,
                                           S::Picture(marks.crowns ? "Art/UI/crown" : "Art/UI/star"));
      // The marks start at 0, 48 and 96 and are 40 wide, so the last ends at 136, inside the row's
      // 150. The 2 above centres 40 in the height of 44.
      S::At(icon, {i * 48.0f, 2.0f}, {40.0f, 40.0f});
      icon->raycastTarget = false;
    }
    visual->AddState(std::to_string(state), {look->gameObject()});
  }
  return visual;
}

ItemSongTagElement* Tags(Transform* parent, Vector2 topLeft) {
  engine::RectTransform* holder = UIFactory::CreateRect("Tags", parent);
  S::At(holder, topLeft, {150.0f, 44.0f});
  auto* tags = holder->gameObject()->AddComponent<ItemSongTagElement>();
  const std::tuple<const char*, const char*, Color> rows[] = {
      {"Easy", "150", S::kGreen}, {"Medium", "151", S::kAccent}, {"Hard", "152", S::kPink}};
  for (const auto& [name, key, color] : rows) {
    Image* badge = S::Card(name, &holder->transform(), color);
    Text* label = LocalizedText::Attach(
        S::Label("Label", &badge->transform(), std::string("<b>") + name + "</b>", 28.0f, S::kInk), key);
    label->raycastTarget = false;
    badge->raycastTarget = false;
    // The entry is filed under the fixed English name, not the translated label, so it stays the
    // same in every language.
    tags->tags.push_back({name, badge->gameObject()});
  }
  return tags;
}

// Builds both right-hand groups, of which ItemSongUpdate shows one at a time. Play and Buy
// therefore share the same place and size, and both call PlayBtnClick, which decides what the tap
// does.
void PlayableSide(ItemSongGUI* cell, Transform* card) {
  engine::RectTransform* unlock = UIFactory::CreateRect("Unlock", card);
  cell->groupUnlock = unlock->gameObject();
  engine::Button* play =
      LocalizedText::Attach(S::Pill("Play", &unlock->transform(), "Play", S::kAccent, S::kInk, 46.0f), "153");
  play->GetComponent<engine::RectTransform>()->Place({1.0f, 0.5f}, {1.0f, 0.5f}, {-30.0f, 0.0f},
                                                     {190.0f, 100.0f});
  play->onClick.AddListener([cell] { cell->PlayBtnClick(); });
  // In a row 240 high the card is 240 - 12 - 12 = 216, so the centred Play button covers 58 to 158
  // from the bottom. Practice covers 6 to 50, which leaves 8 units between them; a taller pill
  // would soon touch Play.
  engine::Button* practice = LocalizedText::Attach(
      S::Pill("Practice", &unlock->transform(), "Practice", S::kPaper, S::kAccentInk, 30.0f), "743");
  // Under Play, inside the card's bottom edge.
  practice->GetComponent<engine::RectTransform>()->Place({1.0f, 0.0f}, {1.0f, 0.0f}, {-30.0f, 6.0f},
                                                         {190.0f, 44.0f});
  practice->onClick.AddListener([cell] { cell->PracticeBtnClick(); });

  engine::RectTransform* lock = UIFactory::CreateRect("Lock", card);
  cell->groupLock = lock->gameObject();
  engine::Button* buy = S::Pill("Buy", &lock->transform(), "", S::kNight, S::kCard);
  buy->GetComponent<engine::RectTransform>()->Place({1.0f, 0.5f}, {1.0f, 0.5f}, {-30.0f, 0.0f},
                                                    {190.0f, 100.0f});
  buy->onClick.AddListener([cell] { cell->PlayBtnClick(); });
  auto* badge = buy->gameObject()->AddComponent<engine::MultiStateVisual>();
  Image* gem =
      UIFactory::CreateImage("Diamond", &buy->transform(), Color::White(), S::Picture("Art/UI/diamond"));
  gem->rectTransform()->Place({0.0f, 0.5f}, {0.0f, 0.5f}, {18.0f, 0.0f}, {52.0f, 52.0f});
  Text* ad = LocalizedText::Attach(S::Label("Ad", &buy->transform(), "<b>AD</b>", 34.0f, S::kGold), "154");
  ad->rectTransform()->Place({0.0f, 0.5f}, {0.0f, 0.5f}, {14.0f, 0.0f}, {64.0f, 52.0f});
  // Neither the gem nor the ad label takes the tap, so it reaches the Buy button beneath them.
  for (engine::Component* c : std::initializer_list<engine::Component*>{gem, ad})
    static_cast<engine::Graphic*>(c)->raycastTarget = false;
  // The state names must equal the typeData values, because ItemSongUpdate passes the song's type
  // straight to SetState.
  badge->AddState("diamond", {gem->gameObject()});
  badge->AddState("ads", {ad->gameObject()});
  cell->lockVS = badge;
  cell->priceT = TextFromData::Mark(S::Label("Price", &buy->transform(), "", 40.0f, S::kCard));
  cell->priceT->fontStyle = engine::FontStyle::Bold;
  cell->priceT->rectTransform()->Place({1.0f, 0.5f}, {1.0f, 0.5f}, {-16.0f, 0.0f}, {110.0f, 60.0f});
}

void FreeReviveSide(ItemSongGUI* cell, Transform* root) {
  Image* offer = S::Card("Revive", root, S::kPink);
  // The same margins as the song card, so the offer covers it exactly. That matters because a
  // placeholder row switches off the card's two button groups but not the card itself.
  offer->rectTransform()->Stretch(30.0f, 12.0f, 30.0f, 12.0f);
  cell->groupGetFreeRevive = offer->gameObject();
  Image* heart =
      UIFactory::CreateImage("Heart", &offer->transform(), Color::White(), S::Picture("Art/Menu/heart"));
  heart->rectTransform()->Place({0.0f, 0.5f}, {0.0f, 0.5f}, {50.0f, 0.0f}, {110.0f, 110.0f});
  heart->raycastTarget = false;
  Text* line = LocalizedText::Attach(
      S::Label("Offer", &offer->transform(), "<b>Free revive</b>\nWatch an ad, keep going after a miss",
               38.0f, S::kCard),
      "155");
  line->wrap = true;
  line->alignment = engine::TextAnchor::MiddleLeft;
  line->rectTransform()->Place({0.0f, 0.5f}, {0.0f, 0.5f}, {190.0f, 0.0f}, {560.0f, 160.0f});
  engine::Button* get =
      LocalizedText::Attach(S::Pill("Get", &offer->transform(), "Get", S::kCard, S::kPink, 46.0f), "156");
  get->GetComponent<engine::RectTransform>()->Place({1.0f, 0.5f}, {1.0f, 0.5f}, {-30.0f, 0.0f},
                                                    {190.0f, 100.0f});
  // Goes to SongPlay, not PlayBtnClick: it asks for the video only if the cell still holds a
  // free-revive row.
  get->onClick.AddListener([cell] { cell->SongPlay(); });
}

}  // namespace

ScrollText* ItemSongLayout::Marquee(const std::string& name, Transform* parent, Vector2 topLeft, float width,
                                    float fontSize, Color color, engine::FontStyle style) {
  engine::RectTransform* area = UIFactory::CreateRect(name, parent);
  // The area is one fade wider on each side than the text's own space, so the soft edges lie
  // outside it. The title, at 300 with width 440 and size 46, gets an area from 270 to 770 that is
  // 46 * 1.4 = 64.4 high.
  S::At(area, {topLeft.x - kMarqueeFade, topLeft.y}, {width + 2.0f * kMarqueeFade, fontSize * 1.4f});
  auto* fade = area->gameObject()->AddComponent<engine::SoftMask>();
  fade->fadeLeft = fade->fadeRight = kMarqueeFade;
  // Only the sides fade, since the text moves sideways; a fade above or below would dim the
  // letters.
  fade->fadeTop = fade->fadeBottom = 0.0f;
  auto* marquee = area->gameObject()->AddComponent<ScrollText>();
  marquee->content = area;
  // Must match the distance the area was moved left, so that the text begins at the caller's
  // topLeft.x and not inside the fade.
  marquee->padding = kMarqueeFade;
  marquee->spacing = 80.0f;
  marquee->speed = ItemSongLayout::kMarqueeSpeed;
  // Both copies get the same style, size and starting place, and both go into listText; a change
  // of look has to be made to the two alike.
  for (int i = 0; i < 2; ++i) {
    Text* copy =
        TextFromData::Mark(S::Label("Copy" + std::to_string(i), &area->transform(), "", fontSize, color));
    copy->fontStyle = style;
    copy->alignment = engine::TextAnchor::MiddleLeft;
    copy->rectTransform()->Place({0.0f, 0.5f}, {0.0f, 0.5f}, {0.0f, 0.0f}, {width, fontSize * 1.4f});
    copy->gameObject()->AddComponent<engine::ContentSizeFitter>();
    marquee->listText.push_back(copy);
  }
  return marquee;
}

ItemSongGUI* ItemSongLayout::Build(Transform* parent) {
  engine::RectTransform* root = UIFactory::CreateRect("ItemSong", parent);
  // The button listeners below capture this bare pointer. That holds because the buttons are
  // descendants of the same root and go when the cell goes. The component can be added while its
  // fields are still empty, since its OnEnable only subscribes to ad events.
  auto* cell = root->gameObject()->AddComponent<ItemSongGUI>();

  Image* card = S::Card("Card", &root->transform(), S::kCard);
  card->rectTransform()->Stretch(30.0f, 12.0f, 30.0f, 12.0f);
  Transform* c = &card->transform();

  // The "1" is only a starting text; ItemSongUpdate writes the real row number.
  cell->index = TextFromData::Mark(S::Label("Index", c, "1", 40.0f, S::kMuted));
  S::At(cell->index, {10.0f, 80.0f}, {80.0f, 60.0f});
  cell->coverImg = UIFactory::CreateImage("Cover", c, Color::White(), S::Picture("Covers/DefaultCover"));
  S::At(cell->coverImg, {90.0f, 25.0f}, {170.0f, 170.0f});
  cell->coverImg->raycastTarget = false;

  cell->songName =
      Marquee("Title", c, {kTextLeft, 28.0f}, kTextWidth, 46.0f, S::kInk, engine::FontStyle::Bold);
  cell->author =
      Marquee("Artist", c, {kTextLeft, 96.0f}, kTextWidth, 36.0f, S::kMuted, engine::FontStyle::Normal);
  cell->tagElement = Tags(c, {kTextLeft, 152.0f});
  cell->starLayout = StarRow(c, {kTextLeft + 170.0f, 152.0f});

  // The button's own background is fully transparent and serves as the tap area; what the player
  // sees is the heart inside it.
  engine::Button* favourite = UIFactory::CreateButton("Favourite", c, "", {}, Color::White().WithAlpha(0.0f));
  // Two star widths clear of the star row's end (kTextLeft + 170 + 136).
  S::At(favourite, {kTextLeft + 380.0f, 148.0f}, {52.0f, 52.0f});
  favourite->onClick.AddListener([cell] { cell->AddSongToFavorite(); });
  auto* hearts = favourite->gameObject()->AddComponent<engine::MultiStateVisual>();
  Image* off = UIFactory::CreateImage("Off", &favourite->transform(), S::kLine, S::Picture("Art/Menu/heart"));
  Image* on = UIFactory::CreateImage("On", &favourite->transform(), S::kPink, S::Picture("Art/Menu/heart"));
  // Both hearts let the tap through to the button that holds them.
  off->raycastTarget = on->raycastTarget = false;
  // ShowFavorite selects by the numbers 0 and 1, so the grey heart has to be added first and the
  // pink one second.
  hearts->AddState("0", {off->gameObject()});
  hearts->AddState("1", {on->gameObject()});
  cell->favoriteVS = hearts;

  // The heart's button spans 680 to 732 and this one 750 to 798, so 18 units part the two tap
  // areas.
  engine::Button* board = UIFactory::CreateButton("Leaderboard", c, "", {}, Color::White().WithAlpha(0.0f));
  // Beside the heart, clear of the Play button's left edge (card width - 30 - 190).
  S::At(board, {kTextLeft + 450.0f, 150.0f}, {48.0f, 48.0f});
  board->onClick.AddListener([cell] { cell->LeaderBoardBtnClick(); });
  UIFactory::CreateImage("Icon", &board->transform(), S::kMuted, S::Picture("Art/Menu/leaderboard"))
      ->raycastTarget = false;

  PlayableSide(cell, c);
  cell->deleteButton = MySongDeleteButton::Build(c);
  cell->tracksButton = TileTrackButton::Build(c);
  // Attached to the root and built last, so that it is drawn over the card and everything on it.
  FreeReviveSide(cell, &root->transform());
  return cell;
}

}  // namespace game
