/*
 * Builds the whole Discover screen in code: a scrolling column of topic strips, a search bar with
 * its results panel, and full-list panels that open over them. Helpers at the bottom of the chain
 * make single cards, the next ones make rows, lists and panels, and DiscoverLayout::Build joins
 * them. Widgets are handed to components through public fields, and cards and rows through
 * template functions that the topics and lists call when they need one. Results must exist before
 * the search bar, and the full lists before the strips, because the later ones take pointers to
 * the earlier ones.
 */
#include "screens/discover/DiscoverLayout.h"

#include <memory>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/ui/AnimationClip.h"
#include "platform/ui/AnimationPlayer.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RecyclingListView.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"
#include "screens/discover/ArtistByDayElement.h"
#include "screens/discover/ArtistByDayTopic.h"
#include "screens/discover/DiscoverScreen.h"
#include "screens/discover/ExtendDiscoverTopic.h"
#include "screens/discover/InputSearchSelector.h"
#include "screens/discover/PopularSongTopic.h"
#include "screens/discover/RecentlyPlayedTopic.h"
#include "screens/discover/SearchManager.h"
#include "screens/discover/SearchTopBar.h"
#include "screens/discover/SongDiscoverElement.h"
#include "screens/discover/SongGenreDiscoverElement.h"
#include "screens/discover/SongGenreTopic.h"
#include "screens/discover/StripColumn.h"
#include "screens/discover/ThreeArtistOnExtend.h"
#include "screens/discover/TwoSongGenreExtend.h"
#include "screens/discover/UnlockedSongTopic.h"
#include "screens/discover/YourFavoriteSongsTopic.h"
#include "screens/menu/MenuLayout.h"
#include "screens/result/StarCrownUIView.h"
#include "screens/songlist/ItemSongLayout.h"
#include "screens/songlist/ScrollText.h"
#include "session/l10n/Localization.h"
#include "session/l10n/LocalizedText.h"
#include "shell/look/MenuStyle.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Image;
using engine::RectTransform;
using engine::Text;
using engine::Transform;
using engine::UIFactory;
using engine::Vector2;
using S = MenuStyle;

constexpr float kWidth = 1080.0f;
// Equals kWidth less kSide on both sides, the width Strip gives its cards' row; the three have to
// change together.
constexpr float kCardsWidth = 1000.0f;  // a strip's row of cards, between the 40-unit sides
constexpr float kSongCard = 300.0f;     // width; three to a strip
constexpr float kSongCardHeight = 500.0f;
constexpr float kArtistCard = 220.0f;  // width; four to a strip, three to a row
constexpr float kArtistCardHeight = 330.0f;
constexpr float kGenreCard = 460.0f;  // width; two to a strip's line or a row
constexpr float kGenreCardHeight = 200.0f;
constexpr float kStripTitle = 100.0f;
constexpr float kStripGap = 40.0f;
constexpr float kSide = 40.0f;

// The left edge of card `slot` of `count` cards `width` wide spread over `span` with equal gaps
// between them and at both ends.
float Spread(int slot, int count, float width, float span) {
  // For three song cards, (1000 - 900) / 4 = 25, which puts them at 25, 350 and 675. Four artist
  // cards get gaps of 24 and stand at 24, 268, 512 and 756.
  const float gap = (span - count * width) / static_cast<float>(count + 1);
  return gap + slot * (width + gap);
}

// Looks the text up once, for captions that are then passed on as plain strings.
std::string Tr(const char* key, const char* english) {
  return std::string(Localization::Get(key, english));
}

// A one-line caption that runs as a marquee when it does not fit, centred when it does.
ScrollText* Caption(const std::string& name, Transform* parent, Vector2 topLeft, float width, float fontSize,
                    engine::Color color) {
  RectTransform* area = UIFactory::CreateRect(name, parent);
  S::At(area, topLeft, {width, fontSize * 1.4f});
  // The mask clips to this image's shape, so the image must be there even though it is fully
  // transparent and not drawn.
  area->gameObject()->AddComponent<Image>()->color = engine::Color::White().WithAlpha(0.0f);
  area->gameObject()->AddComponent<engine::Mask>()->showMaskGraphic = false;
  // Touches on the caption have to reach the card's button beneath it.
  area->GetComponent<Image>()->raycastTarget = false;
  auto* marquee = area->gameObject()->AddComponent<ScrollText>();
  marquee->content = area;
  marquee->padding = 0.0f;
  marquee->spacing = 60.0f;
  marquee->speed = ItemSongLayout::kMarqueeSpeed;
  marquee->alignMidIfNotScroll = true;
  // Both copies start at the left edge, centred in height, and are handed to the marquee, which
  // lays them out from here on.
  for (int i = 0; i < 2; ++i) {
    Text* copy =
        TextFromData::Mark(S::Label("Copy" + std::to_string(i), &area->transform(), "", fontSize, color));
    copy->rectTransform()->Place({0.0f, 0.5f}, {0.0f, 0.5f}, {0.0f, 0.0f}, {width, fontSize * 1.4f});
    copy->gameObject()->AddComponent<engine::ContentSizeFitter>();
    marquee->listText.push_back(copy);
  }
  return marquee;
}

// A white card that is one big button.
engine::Button* CardButton(const std::string& name, Transform* parent, Vector2 size) {
  engine::Button* button = UIFactory::CreateButton(name, parent, "", {}, S::kCard);
  auto* image = button->GetComponent<Image>();
  // A sliced sprite keeps its corners undistorted, so one rounded picture serves cards of
  // different sizes.
  image->sprite = S::Rounded();
  image->type = Image::Type::Sliced;
  button->GetComponent<RectTransform>()->sizeDelta = size;
  return button;
}

// A small badge in a corner of a cover: the price with a diamond, or "AD".
GameObject* Tag(const std::string& name, Transform* parent, engine::Color color, Vector2 topLeft,
                float width) {
  Image* tag = S::Card(name, parent, color);
  // A touch on the badge counts as a touch on the card under it.
  tag->raycastTarget = false;
  S::At(tag, topLeft, {width, 56.0f});
  return tag->gameObject();
}

// Builds one song card for a strip of three and fills the element's fields. From the top it stacks
// the cover (20 to 280), the title (288 to 378), the author (384 to about 429) and the stars (436
// to 486) within the card's 500 units.
SongDiscoverElement* SongCard(Transform* parent, int slot) {
  engine::Button* card = CardButton("Song", parent, {kSongCard, kSongCardHeight});
  S::At(card, {Spread(slot, 3, kSongCard, kCardsWidth), 0.0f}, {kSongCard, kSongCardHeight});
  auto* element = card->gameObject()->AddComponent<SongDiscoverElement>();
  element->myButton = card;
  Transform* t = &card->transform();
  element->coverImg = UIFactory::CreateImage("Cover", t, engine::Color::White());
  element->coverImg->raycastTarget = false;
  S::At(element->coverImg, {20.0f, 20.0f}, {260.0f, 260.0f});
  // Two lines hold the longest built-in title ("In the Hall of the Mountain King").
  element->songNameUI = TextFromData::Mark(S::Label("Title", t, "", 32.0f, S::kInk));
  element->songNameUI->fontStyle = engine::FontStyle::Bold;
  element->songNameUI->wrap = true;
  element->songNameUI->lineSpacing = 0.9f;
  S::At(element->songNameUI, {10.0f, 288.0f}, {kSongCard - 20.0f, 90.0f});
  element->authorUI = Caption("Author", t, {10.0f, 384.0f}, kSongCard - 20.0f, 32.0f, S::kMuted);

  GameObject* row = UIFactory::CreateRect("Rating", t)->gameObject();
  S::At(row->GetComponent<RectTransform>(), {60.0f, 436.0f}, {180.0f, 50.0f});
  // The rating view gets both sprites and its three marks here; the marks start as pale stars in
  // the line colour.
  auto* rating = row->AddComponent<StarCrownUIView>();
  rating->star = S::Picture("Art/UI/star");
  rating->crown = S::Picture("Art/UI/crown");
  rating->container = row;
  for (int i = 0; i < 3; ++i) {
    Image* mark =
        UIFactory::CreateImage("Mark" + std::to_string(i), &row->transform(), S::kLine, rating->star);
    mark->raycastTarget = false;
    // A step of 62 leaves 12 units between the 50-unit marks; the third ends at 174 of the row's
    // 180.
    S::At(mark, {i * 62.0f, 0.0f}, {50.0f, 50.0f});
    rating->imgs.push_back(mark);
  }
  element->starCrownUI = rating;

  // The price badge (150 to 270) and the "AD" badge (180 to 270) share a right edge and overlap,
  // so the two are not meant to be seen together.
  GameObject* diamond = Tag("Price", t, S::kGold, {150.0f, 30.0f}, 120.0f);
  Image* gem =
      UIFactory::CreateImage("Diamond", &diamond->transform(), S::kInk, S::Picture("Art/UI/diamond"));
  gem->raycastTarget = false;
  S::At(gem, {12.0f, 10.0f}, {36.0f, 36.0f});
  element->uiTextDianondPrice =
      TextFromData::Mark(S::Label("Amount", &diamond->transform(), "", 34.0f, S::kInk));
  element->uiTextDianondPrice->fontStyle = engine::FontStyle::Bold;
  S::At(element->uiTextDianondPrice, {50.0f, 0.0f}, {66.0f, 56.0f});
  element->tagDiamond = diamond;
  GameObject* ad = Tag("Ad", t, S::kPink, {180.0f, 30.0f}, 90.0f);
  Text* adLabel =
      LocalizedText::Attach(S::Label("Label", &ad->transform(), "<b>AD</b>", 34.0f, S::kInk), "565");
  adLabel->rectTransform()->Stretch();
  adLabel->bestFit = true;
  element->tagAd = ad;
  // Both badges start hidden, so a card not yet filled with a song shows neither.
  diamond->SetActive(false);
  ad->SetActive(false);
  return element;
}

// Used by the strip and by the full-list rows, which is why the caller works out the position. The
// cover ends at 200 and the name runs from 225 to about 278 of the card's 330 units.
ArtistByDayElement* ArtistCard(Transform* parent, Vector2 topLeft) {
  engine::Button* card = CardButton("Artist", parent, {kArtistCard, kArtistCardHeight});
  S::At(card, topLeft, {kArtistCard, kArtistCardHeight});
  auto* element = card->gameObject()->AddComponent<ArtistByDayElement>();
  element->myButton = card;
  Transform* t = &card->transform();
  element->coverImg = UIFactory::CreateImage("Cover", t, engine::Color::White());
  element->coverImg->raycastTarget = false;
  S::At(element->coverImg, {20.0f, 20.0f}, {180.0f, 180.0f});
  element->uiArtist = Caption("Name", t, {10.0f, 225.0f}, kArtistCard - 20.0f, 38.0f, S::kInk);
  return element;
}

SongGenreDiscoverElement* GenreCard(Transform* parent, Vector2 topLeft) {
  engine::Button* card = CardButton("Genre", parent, {kGenreCard, kGenreCardHeight});
  // The dark ground replaces CardButton's white one, and the name is written in the card colour to
  // stand out on it.
  card->GetComponent<Image>()->color = S::kNight;
  S::At(card, topLeft, {kGenreCard, kGenreCardHeight});
  auto* element = card->gameObject()->AddComponent<SongGenreDiscoverElement>();
  element->myButton = card;
  Transform* t = &card->transform();
  element->coverImg = UIFactory::CreateImage("Picture", t, engine::Color::White());
  element->coverImg->raycastTarget = false;
  S::At(element->coverImg, {20.0f, 20.0f}, {160.0f, 160.0f});
  element->genreUIText = TextFromData::Mark(S::Label("Name", t, "", 48.0f, S::kCard));
  element->genreUIText->fontStyle = engine::FontStyle::Bold;
  element->genreUIText->bestFit = true;
  element->genreUIText->alignment = engine::TextAnchor::MiddleLeft;
  // Starts 20 units right of the picture, which ends at 180, and is 240 wide, leaving 20 units at
  // the card's right edge. Best fit shrinks longer genre names into that box.
  S::At(element->genreUIText, {200.0f, 20.0f}, {kGenreCard - 220.0f, 160.0f});
  return element;
}

// One recycled list row of three artists. It spreads them over the full 1080 units, with gaps of
// (1080 - 660) / 4 = 105, so the cards stand at 105, 430 and 755.
ThreeArtistOnExtend* ThreeArtistRow(Transform* parent) {
  RectTransform* row = UIFactory::CreateRect("Artists", parent);
  auto* cell = row->gameObject()->AddComponent<ThreeArtistOnExtend>();
  for (int i = 0; i < 3; ++i)
    cell->artistElements.push_back(ArtistCard(&row->transform(), {Spread(i, 3, kArtistCard, kWidth), 40.0f}));
  return cell;
}

TwoSongGenreExtend* TwoGenreRow(Transform* parent) {
  RectTransform* row = UIFactory::CreateRect("Genres", parent);
  auto* cell = row->gameObject()->AddComponent<TwoSongGenreExtend>();
  for (int i = 0; i < 2; ++i)
    cell->_elements.push_back(
        GenreCard(&row->transform(), {kSide + Spread(i, 2, kGenreCard, kCardsWidth), 16.0f}));
  return cell;
}

// A vertical recycling list filling `parent` below `top`.
engine::RecyclingListView* List(Transform* parent, float top) {
  RectTransform* view = UIFactory::CreateRect("List", parent);
  // Stretch takes its insets as left, bottom, right, top, so only the top is held back.
  view->Stretch(0.0f, 0.0f, 0.0f, top);
  // As in Caption, the transparent image is there for the mask to clip to.
  view->gameObject()->AddComponent<Image>()->color = engine::Color::White().WithAlpha(0.0f);
  view->gameObject()->AddComponent<engine::Mask>()->showMaskGraphic = false;
  RectTransform* content = UIFactory::CreateRect("Content", view->gameObject());
  view->gameObject()->AddComponent<engine::ScrollRect>()->content = content;
  auto* list = view->gameObject()->AddComponent<engine::RecyclingListView>();
  list->paddingTop = 10.0f;
  list->paddingBottom = 30.0f;
  return list;
}

// A panel over the area between the bars (below the search bar unless `underSearch` is false);
// a hidden one starts invisible and lets touches through.
RectTransform* Panel(const std::string& name, GameObject* canvas, bool underSearch, bool shown) {
  // Keeps clear of the top and bottom bars through its insets, so its children can fill it without
  // knowing the bars' heights.
  RectTransform* panel = UIFactory::CreateRect(name, canvas);
  panel->Stretch(0.0f, MenuLayout::kBottomHeight, 0.0f,
                 MenuLayout::kTopHeight + (underSearch ? DiscoverLayout::kSearchBarHeight : 0.0f));
  auto* group = panel->gameObject()->AddComponent<engine::CanvasGroup>();
  // A hidden panel stays an active object and is merely transparent. The alpha and the two touch
  // flags have to change together, or an unseen panel would swallow taps meant for the one below.
  group->alpha = shown ? 1.0f : 0.0f;
  group->blocksRaycasts = group->interactable = shown;
  return panel;
}

// What a strip shows: its title, how tall its cards are and how many, and the note it shows
// when its topic has nothing (the topics that always have something have none).
struct StripLook {
  const char* name;
  const char* titleKey;
  const char* title;
  float cardsHeight;
  int maxElement;
  const char* emptyKey = nullptr;
  const char* emptyText = nullptr;
};

// One strip: its title, "See all", the cards' row and its note, stacked by the column.
template <class Topic>
Topic* Strip(const StripLook& look, StripColumn* column, ExtendDiscoverTopic* fullList) {
  constexpr float kNoteHeight = 80.0f;
  RectTransform* strip = UIFactory::CreateRect(look.name, &column->transform());
  S::At(strip, {0.0f, 0.0f}, {kWidth, kStripTitle + look.cardsHeight});
  auto* topic = strip->gameObject()->AddComponent<Topic>();
  // The title is translated once, at build time, and the label itself starts empty; "See all" is
  // instead attached to its key.
  topic->topicName = Tr(look.titleKey, look.title);
  topic->maxElement = look.maxElement;
  topic->extendDiscoverTopic = fullList;
  topic->topicUIText = TextFromData::Mark(S::Label("Title", &strip->transform(), "", 50.0f, S::kInk));
  topic->topicUIText->fontStyle = engine::FontStyle::Bold;
  topic->topicUIText->alignment = engine::TextAnchor::MiddleLeft;
  S::At(topic->topicUIText, {kSide + 10.0f, 10.0f}, {640.0f, 80.0f});
  topic->seeAllButton = LocalizedText::Attach(
      S::Pill("SeeAll", &strip->transform(), "See all", S::kCard, S::kAccentInk, 38.0f), "553");
  // Reaches from 820 to 1040, clear of the title, whose box ends at 690.
  S::At(topic->seeAllButton, {kWidth - kSide - 220.0f, 14.0f}, {220.0f, 72.0f});
  RectTransform* cards = UIFactory::CreateRect("Cards", &strip->transform());
  S::At(cards, {kSide, kStripTitle}, {kWidth - 2.0f * kSide, look.cardsHeight});
  topic->myContainer = &cards->transform();
  // Gives the column two heights to choose from. A song strip takes 100 + 500 = 600 units with its
  // cards and 100 + 80 = 180 with just its note.
  StripColumn::Strip stacked{strip, {}, kStripTitle + look.cardsHeight, kStripTitle + kNoteHeight};
  if (look.emptyKey) {
    Text* empty = LocalizedText::Attach(
        S::Label("Empty", &strip->transform(), look.emptyText, 36.0f, S::kMuted), look.emptyKey);
    S::At(empty, {kSide + 10.0f, kStripTitle}, {kWidth - 2.0f * kSide, kNoteHeight});
    empty->alignment = engine::TextAnchor::MiddleLeft;
    empty->bestFit = true;
    // The note takes the place of the cards' row, so it stays hidden until the strip turns out to
    // be empty.
    empty->gameObject()->SetActive(false);
    topic->emptyNote = empty->gameObject();
    // The topic and the column refer to the same note object, so one sees what the other does to
    // it. Without an emptyKey both pointers stay null.
    stacked.emptyNote = empty->gameObject();
  }
  // Strips enter the column in the order of the calls to Strip, so moving a call in Build moves
  // the strip on the screen.
  column->strips.push_back(stacked);
  return topic;
}

// The song strips' cards fill slots left to right.
template <class Topic>
void SongCards(Topic* topic) {
  // The counter lives in the closure, so each strip numbers its own cards from 0. It does not
  // start over: a fourth card would get slot 3 and stand at x = 1000, just outside the row, so
  // maxElement has to match the three slots.
  topic->elementTemplate = [slot = 0](Transform* parent) mutable {
    return static_cast<DiscoverElement*>(SongCard(parent, slot++));
  };
}

// Builds one hidden full-list panel. It takes the room of the search bar too, since it has a
// "Back" button and a title of its own in its top 130 units.
ExtendDiscoverTopic* FullList(GameObject* canvas, int number, int priority) {
  RectTransform* panel = Panel("Full" + std::to_string(number), canvas, false, false);
  // Moves the panel sideways by a full screen width and keeps the y that its top and bottom insets
  // produced.
  panel->SetAnchoredPosition({kWidth, panel->anchoredPosition().y});  // waits beside the column
  UIFactory::CreateImage("Background", &panel->transform(), S::kPaper);
  auto* full = panel->gameObject()->AddComponent<ExtendDiscoverTopic>();
  full->priority = priority;
  full->anchorMoveWhenShow = true;
  engine::Button* back =
      LocalizedText::Attach(S::Pill("Back", &panel->transform(), "Back", S::kNight, S::kCard, 40.0f), "554");
  S::At(back, {kSide, 24.0f}, {200.0f, 90.0f});
  back->onClick.AddListener([full] { full->DoShow(false); });
  full->titleText = TextFromData::Mark(S::Label("Title", &panel->transform(), "", 52.0f, S::kInk));
  full->titleText->fontStyle = engine::FontStyle::Bold;
  full->titleText->bestFit = true;
  S::At(full->titleText, {280.0f, 24.0f}, {kWidth - 320.0f, 90.0f});
  // Begins 16 units below the "Back" button, which ends at 114.
  full->scroller = List(&panel->transform(), 130.0f);
  // All three kinds of row are supplied, because any strip's topic, of songs, artists or genres,
  // can hand its items to this panel.
  full->songTemplate = [](Transform* parent) { return ItemSongLayout::Build(parent); };
  full->threeArtistTemplate = ThreeArtistRow;
  full->twoGenreTemplate = TwoGenreRow;
  return full;
}

// Makes the fade for the search bar's "Close" button in either direction; `from` and `to` are
// alphas, and `to` doubles as the final active state.
std::shared_ptr<engine::AnimationClip> CloseButtonClip(const char* name, float from, float to) {
  auto clip = std::make_shared<engine::AnimationClip>();
  clip->name = name;
  clip->length = 0.2f;
  // The first key is 1 in both clips, because an inactive button could not be seen fading. When
  // closing, the key at 0.2 turns the button off as its alpha reaches 0. "Close" is the name of
  // the button under the bar, so renaming it there would break both tracks.
  clip->tracks.push_back({"Close", engine::AnimatedProperty::Active, {{0.0f, 1.0f}, {0.2f, to}}});
  clip->tracks.push_back({"Close", engine::AnimatedProperty::Alpha, {{0.0f, from}, {0.2f, to}}});
  return clip;
}

// Builds the field and its "Cancel" button and connects them to `results`. The field reaches from
// 40 to 820 and the button from 840 to 1040, so the button needs no room made for it when it
// appears.
SearchTopBar* SearchBar(GameObject* canvas, SearchManager* results) {
  RectTransform* bar = UIFactory::CreateRect("SearchBar", canvas);
  bar->Place({0.0f, 1.0f}, {0.0f, 1.0f}, {0.0f, -MenuLayout::kTopHeight},
             {kWidth, DiscoverLayout::kSearchBarHeight});
  Image* field = S::Card("Field", &bar->transform(), S::kCard);
  S::At(field, {kSide, 20.0f}, {kWidth - 2.0f * kSide - 220.0f, 100.0f});
  auto* input = field->gameObject()->AddComponent<engine::InputField>();
  input->characterLimit = 40;
  Image* glass =
      UIFactory::CreateImage("Icon", &field->transform(), S::kMuted, S::Picture("Art/Menu/discover"));
  glass->raycastTarget = false;
  S::At(glass, {24.0f, 22.0f}, {56.0f, 56.0f});
  Text* placeholder = LocalizedText::Attach(
      S::Label("Placeholder", &field->transform(), "Search songs and artists", 40.0f, S::kMuted), "550");
  Text* typed = TextFromData::Mark(S::Label("Text", &field->transform(), "", 40.0f, S::kInk));
  // Markup typed into the search stays visible as plain characters.
  typed->richText = false;
  for (Text* text : {placeholder, typed}) {
    text->alignment = engine::TextAnchor::MiddleLeft;
    // The placeholder and the typed text share one box, so the text does not jump when typing
    // starts. It begins after the icon, which ends at 80, and stops at 760 of the field's 780
    // units.
    S::At(text, {100.0f, 0.0f}, {kWidth - 2.0f * kSide - 340.0f, 100.0f});
  }
  input->placeholder = placeholder->gameObject();
  input->textComponent = typed;

  auto* selector = bar->gameObject()->AddComponent<InputSearchSelector>();
  selector->inputFieldSearch = input;
  auto* animation = bar->gameObject()->AddComponent<engine::AnimationPlayer>();
  // The clips are added under the names that InputSearchSelector defines, and the player sits on
  // the bar so that "Close" is found as its child.
  animation->AddClip(CloseButtonClip(InputSearchSelector::SEARCH_OPEN, 0.0f, 1.0f));
  animation->AddClip(CloseButtonClip(InputSearchSelector::SEARCH_CLOSE, 1.0f, 0.0f));
  selector->stageAnimation = animation;

  auto* top = bar->gameObject()->AddComponent<SearchTopBar>();
  top->mySearchPanel = results;
  top->inputSearchSelector = selector;
  engine::Button* close =
      LocalizedText::Attach(S::Pill("Close", &bar->transform(), "Cancel", S::kNight, S::kCard, 40.0f), "566");
  S::At(close, {kWidth - kSide - 200.0f, 25.0f}, {200.0f, 90.0f});
  // The clips' alpha track needs a canvas group on the button to act on.
  close->gameObject()->AddComponent<engine::CanvasGroup>();
  close->onClick.AddListener([top] { top->OnHideSearch(); });
  // Starts off, as the state before SEARCH_OPEN; that clip turns it on.
  close->gameObject()->SetActive(false);
  return top;
}

SearchManager* Results(GameObject* canvas) {
  // Lies under the search bar, not over it, so the text can still be edited while results show.
  // That is also why its list starts at 0.
  RectTransform* panel = Panel("Results", canvas, true, false);
  UIFactory::CreateImage("Background", &panel->transform(), S::kPaper);
  auto* results = panel->gameObject()->AddComponent<SearchManager>();
  results->priority = DiscoverLayout::kSearchPriority;
  results->scroller = List(&panel->transform(), 0.0f);
  results->songTemplate = [](Transform* parent) { return ItemSongLayout::Build(parent); };
  results->threeArtistTemplate = ThreeArtistRow;
  // The two messages sit in one parent object, so the search manager can show or hide both through
  // emptyMessage.
  RectTransform* empty = UIFactory::CreateRect("Empty", &panel->transform());
  S::CentreAt(empty, 200.0f, {kWidth - 2.0f * kSide, 220.0f});
  S::CentreAt(LocalizedText::Attach(
                  S::Label("Title", &empty->transform(), "<b>No results</b>", 56.0f, S::kInk), "551"),
              0.0f, {kWidth - 2.0f * kSide, 90.0f});
  S::CentreAt(LocalizedText::Attach(S::Label("Hint", &empty->transform(),
                                             "Type a part of a song's or an artist's name", 40.0f, S::kMuted),
                                    "552"),
              110.0f, {kWidth - 2.0f * kSide, 70.0f});
  results->emptyMessage = empty->gameObject();
  empty->gameObject()->SetActive(false);
  return results;
}

}  // namespace

// Creates the canvas, then the panels, then the strips, and last registers the panels with the
// screen.
void DiscoverLayout::Build() {
  GameObject* canvas = UIFactory::CreateCanvas("Discover");
  auto* screen = canvas->AddComponent<DiscoverScreen>();
  UIFactory::CreateImage("Background", &canvas->transform(), S::kPaper)->raycastTarget = false;

  RectTransform* topicsPanel = Panel("Topics", canvas, true, true);
  auto* topics = topicsPanel->gameObject()->AddComponent<DiscoverManager>();
  topics->priority = kTopicsPriority;
  // Has to agree with the `true` given to Panel above: this is the one panel that starts visible.
  topics->currentStageShow = true;
  SearchManager* results = Results(canvas);
  SearchBar(canvas, results);
  std::vector<ExtendDiscoverTopic*> fullLists;
  for (int priority : kFullListPriorities)
    fullLists.push_back(FullList(canvas, static_cast<int>(fullLists.size()) + 1, priority));
  // Every strip's "See all" is given this same first panel. kFullListPriorities must not be empty,
  // since front() on an empty vector is undefined.
  ExtendDiscoverTopic* seeAll = fullLists.front();

  RectTransform* view = UIFactory::CreateRect("View", topicsPanel->gameObject());
  // Fills the topics panel, which already leaves out the search bar and both menu bars.
  view->Stretch();
  view->gameObject()->AddComponent<Image>()->color = engine::Color::White().WithAlpha(0.0f);
  view->gameObject()->AddComponent<engine::Mask>()->showMaskGraphic = false;
  RectTransform* content = UIFactory::CreateRect("Content", view->gameObject());
  view->gameObject()->AddComponent<engine::ScrollRect>()->content = content;
  auto* column = content->gameObject()->AddComponent<StripColumn>();
  column->gap = kStripGap;
  content->Place({0.0f, 1.0f}, {0.0f, 1.0f}, {0.0f, 0.0f}, {kWidth, 0.0f});  // the column sets its height

  auto* recent = Strip<RecentlyPlayedTopic>(
      {"Recent", "555", "Recently played", kSongCardHeight, 3, "564", "The songs you play come here"}, column,
      seeAll);
  // Set for this strip alone; what was played last can change between two visits to the screen.
  recent->refreshOnEachActicve = true;
  SongCards(recent);
  SongCards(Strip<YourFavoriteSongsTopic>({"Favorites", "556", "Your favourites", kSongCardHeight, 3, "567",
                                           "Tap a song's heart in the song list to keep it here"},
                                          column, seeAll));
  // No note is given for this strip and the ones after it, so their emptyKey stays null and Strip
  // makes no note object.
  SongCards(Strip<UnlockedSongTopic>({"Unlocked", "557", "Your songs", kSongCardHeight, 3}, column, seeAll));
  SongCards(Strip<PopularSongTopic>({"Popular", "558", "Popular songs", kSongCardHeight, 3}, column, seeAll));
  auto* artists =
      Strip<ArtistByDayTopic>({"Artists", "559", "Artists of the day", kArtistCardHeight, 4}, column, seeAll);
  // Like SongCards, but with four slots to the strip, matching the maxElement of 4 above.
  artists->elementTemplate = [slot = 0](Transform* parent) mutable {
    return static_cast<DiscoverElement*>(
        ArtistCard(parent, {Spread(slot++, 4, kArtistCard, kCardsWidth), 0.0f}));
  };
  auto* genres =
      Strip<SongGenreTopic>({"Genres", "563", "Genres", 2 * kGenreCardHeight + 20.0f, 4}, column, seeAll);
  genres->elementTemplate = [slot = 0](Transform* parent) mutable {
    const int at = slot++;
    const int line = at / 2;  // two genres to a line
    return static_cast<DiscoverElement*>(GenreCard(
        parent,
        {Spread(at % 2, 2, kGenreCard, kCardsWidth), static_cast<float>(line) * (kGenreCardHeight + 20.0f)}));
  };

  // The screen works with the panels in this list, so a new panel has to be added here as well as
  // built.
  screen->discoverManagers = {topics, results};
  for (ExtendDiscoverTopic* full : fullLists) screen->discoverManagers.push_back(full);
}

}  // namespace game
