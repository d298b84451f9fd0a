/*
 * Builds the object tree of the result screen and hands ResultScreen pointers to the parts it
 * later fills in. Register gives the scene manager a builder. When that runs, Build makes an
 * inactive canvas, adds the ResultScreen component, lets the helper functions attach the card, the
 * buttons and the song list, and then switches the canvas on. Nothing here reads the finished run:
 * texts start empty or with a placeholder, and button clicks are passed to methods of ResultScreen
 * or ReplayActions. A new part that the screen uses must be stored in its field before the final
 * activation.
 */
#include "screens/result/ResultLayout.h"

#include <memory>
#include <string>

#include "gameplay/score/StarCrowState.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/AnimationClip.h"
#include "platform/ui/AnimationPlayer.h"
#include "platform/ui/Button.h"
#include "platform/ui/CentredRow.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/Image.h"
#include "platform/ui/Mask.h"
#include "platform/ui/MultiStateVisual.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RecyclingListView.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"
#include "screens/menu/MenuLayout.h"
#include "screens/result/ReplayActions.h"
#include "screens/result/ResultScreen.h"
#include "screens/result/ResultTiming.h"
#include "screens/result/StarCrownLayout.h"
#include "screens/songlist/ItemSongLayout.h"
#include "screens/songlist/RecommendSonglist.h"
#include "session/l10n/LocalizedText.h"
#include "shell/look/MenuStyle.h"
#include "shell/navigation/SceneConstant.h"

namespace game {
namespace {

using engine::AnimatedProperty;
using engine::Color;
using engine::Image;
using engine::Text;
using engine::Transform;
using engine::UIFactory;
using S = MenuStyle;

// Shared by the card and the rows below it, so their edges line up. The three main buttons fill it
// exactly: the last starts at 670 and is 290 wide, which ends at 960.
constexpr float kCardWidth = 960.0f;
// Side of one star or crown. With the gap of 30 in MarkRow the marks sit 180 apart, at x = -180, 0
// and 180.
constexpr float kMark = 150.0f;

// "ActiveStar" lights the mark with a pop (0.3 s); "InActiveStar" puts it out.
std::shared_ptr<const engine::AnimationClip> MarkClip(bool lit) {
  // The tracks address a child by the name "Lit", which MarkRow gives to the gold picture.
  // Renaming one without the other leaves the clip with nothing to act on.
  auto clip = std::make_shared<engine::AnimationClip>();
  clip->name = lit ? "ActiveStar" : "InActiveStar";
  clip->length = lit ? 0.3f : 0.0f;
  clip->tracks.push_back({"Lit", AnimatedProperty::Active, {{0.0f, lit ? 1.0f : 0.0f}}});
  // The scale overshoots to 1.25 at 0.2 s and settles at 1 by 0.3 s, the clip's length. Putting a
  // mark out needs no scale keys, since the picture is simply switched off.
  if (lit)
    clip->tracks.push_back({"Lit", AnimatedProperty::Scale, {{0.0f, 0.2f}, {0.2f, 1.25f}, {0.3f, 1.0f}}});
  return clip;
}

// Makes three marks, each a grey picture with a gold copy as its child. The clip players go into
// state->animators from left to right, so an index there is the position of the mark.
StarCrowState* MarkRow(const char* name, Transform* parent, const char* picture) {
  engine::RectTransform* row = UIFactory::CreateRect(name, parent);
  row->Stretch();
  auto* state = row->gameObject()->AddComponent<StarCrowState>();
  for (int i = 0; i < 3; ++i) {
    Image* off =
        UIFactory::CreateImage("Mark" + std::to_string(i), &row->transform(), S::kLine, S::Picture(picture));
    // The middle mark sits higher, as on a podium.
    off->rectTransform()->Place({0.5f, 0.5f}, {(i - 1) * (kMark + 30.0f), i == 1 ? 20.0f : -10.0f},
                                {kMark, kMark});
    Image* lit = UIFactory::CreateImage("Lit", &off->transform(), S::kGold, S::Picture(picture));
    // Keeps the mark grey until its "ActiveStar" clip switches the gold copy on.
    lit->gameObject()->SetActive(false);
    auto* player = off->gameObject()->AddComponent<engine::AnimationPlayer>();
    player->AddClip(MarkClip(true));
    player->AddClip(MarkClip(false));
    state->animators.push_back(player);
  }
  return state;
}

// One button of the main row; left is its offset from the row's left edge. The callers pass 0, 335
// and 670, which leaves 45 between buttons that are 290 wide.
engine::Button* Action(const char* name, Transform* row, const char* label, Color color, Color labelColor,
                       float left) {
  engine::Button* button = S::Pill(name, row, label, color, labelColor, 50.0f);
  S::At(button, {left, 0.0f}, {290.0f, 130.0f});
  return button;
}

void BuildCard(Transform* root, ResultScreen* screen) {
  Image* card = S::Card("Card", root, S::kCard);
  S::CentreAt(card, 200.0f, {kCardWidth, 820.0f});
  Transform* c = &card->transform();
  screen->songNameUI = TextFromData::Mark(S::Label("Song", c, "", 56.0f, S::kInk));
  screen->songNameUI->fontStyle = engine::FontStyle::Bold;
  S::CentreAt(screen->songNameUI, 40.0f, {kCardWidth - 60.0f, 80.0f});

  engine::RectTransform* stars = UIFactory::CreateRect("Stars", c);
  S::CentreAt(stars, 120.0f, {kCardWidth, 190.0f});
  auto* layout = stars->gameObject()->AddComponent<StarCrownLayout>();
  // Both rows are stretched over the same area, so stars and crowns share one place on the card.
  // StarCrownLayout gets both of them.
  layout->starBar = MarkRow("StarRow", &stars->transform(), "Art/UI/star");
  layout->crownBar = MarkRow("CrownRow", &stars->transform(), "Art/UI/crown");
  screen->starBar = layout;

  screen->scoreUI = TextFromData::Mark(S::Label("Score", c, "0", 170.0f, S::kInk));
  screen->scoreUI->fontStyle = engine::FontStyle::Bold;
  S::CentreAt(screen->scoreUI, 305.0f, {kCardWidth, 180.0f});

  engine::RectTransform* best = UIFactory::CreateRect("Best", c);
  S::CentreAt(best, 480.0f, {kCardWidth, 90.0f});
  screen->newBest = best->gameObject()->AddComponent<engine::MultiStateVisual>();
  Image* ribbon = S::Card("Ribbon", &best->transform(), S::kGold);
  ribbon->rectTransform()->Place({0.5f, 0.5f}, {0.0f, 0.0f}, {560.0f, 90.0f});
  engine::RectTransform* plain = UIFactory::CreateRect("Plain", &best->transform());
  // State 0 holds an empty object, so selecting it shows no ribbon. The text line belongs to
  // neither state, being a child of the whole row, and therefore serves both "BEST" and "NEW
  // BEST".
  screen->newBest->AddState("0", {plain->gameObject()});
  screen->newBest->AddState("1", {ribbon->gameObject()});
  screen->tileUI = TextFromData::Mark(S::Label("Line", &best->transform(), "", 48.0f, S::kInk));
  screen->tileUI->fontStyle = engine::FontStyle::Bold;

  screen->timing = ResultTiming::Build(c, 580.0f);

  engine::RectTransform* earned = UIFactory::CreateRect("Diamonds", c);
  S::CentreAt(earned, 695.0f, {kCardWidth, 110.0f});
  // The gem, the count and the ad's offer (when one is ready) as one centred row.
  earned->gameObject()->AddComponent<engine::CentredRow>()->spacing = 24.0f;
  Image* gem =
      UIFactory::CreateImage("Icon", &earned->transform(), Color::White(), S::Picture("Art/UI/diamond"));
  gem->rectTransform()->Place({0.5f, 0.5f}, {-260.0f, 0.0f}, {80.0f, 80.0f});
  screen->diamondUI =
      TextFromData::Mark(S::Label("Earned", &earned->transform(), "+0", 60.0f, S::kAccentInk));
  screen->diamondUI->fontStyle = engine::FontStyle::Bold;
  screen->diamondUI->alignment = engine::TextAnchor::MiddleLeft;
  screen->diamondUI->rectTransform()->Place({0.5f, 0.5f}, {-90.0f, 0.0f}, {180.0f, 100.0f});
  // The count's width changes with its digits, from "+5" to "+120" for example, so it is fitted to
  // the text for the centred row to place its neighbours around.
  screen->diamondUI->gameObject()->AddComponent<engine::ContentSizeFitter>();
  // The pill's own label stays empty. Its text is the separate "Amount" label, which UpdateState
  // fills with the sum that the ad would pay.
  engine::Button* offer = S::Pill("AdOffer", &earned->transform(), "", S::kGreen, S::kInk, 40.0f);
  offer->GetComponent<engine::RectTransform>()->Place({0.5f, 0.5f}, {190.0f, 0.0f}, {320.0f, 96.0f});
  screen->doubleDiamondText =
      TextFromData::Mark(S::Label("Amount", &offer->transform(), "+5", 40.0f, S::kInk));
  offer->onClick.AddListener([screen] { screen->AdRewardDiamond(); });
  screen->adDiamondOffer = offer->gameObject();
}

// "Watch replay" and "Save video" under the main row, and the note the video's progress shows in.
void BuildReplayRow(Transform* root) {
  // The row starts at 1200, 20 below the main buttons, which end at 1180. Its two pills are 450
  // wide with 60 between them, which again adds up to the card's width.
  engine::RectTransform* row = UIFactory::CreateRect("ReplayRow", root);
  S::CentreAt(row, 1200.0f, {kCardWidth, 70.0f});
  auto* actions = row->gameObject()->AddComponent<ReplayActions>();
  Transform* r = &row->transform();
  engine::Button* watch = S::Pill("Watch", r, "Watch replay", S::kLine, S::kInk, 34.0f);
  S::At(watch, {0.0f, 0.0f}, {450.0f, 70.0f});
  LocalizedText::Attach(watch, "784")->onClick.AddListener([actions] { actions->WatchReplay(); });
  engine::Button* video = S::Pill("SaveVideo", r, "Save video", S::kLine, S::kInk, 34.0f);
  S::At(video, {510.0f, 0.0f}, {450.0f, 70.0f});
  LocalizedText::Attach(video, "785")->onClick.AddListener([actions] { actions->SaveVideo(); });
  actions->note = TextFromData::Mark(S::Label("Note", r, "", 30.0f, S::kMuted));  // set from the table
  // The note hangs below its 70-high parent: it starts at 75 and ends at 115, which is 1315 on the
  // screen, just above the "Play next" title at 1320.
  S::At(actions->note, {0.0f, 75.0f}, {kCardWidth, 40.0f});
  // Hidden until there is something to say, since the video may never be asked for.
  actions->note->gameObject()->SetActive(false);
}

void BuildButtons(Transform* root, ResultScreen* screen) {
  engine::RectTransform* row = UIFactory::CreateRect("Buttons", root);
  S::CentreAt(row, 1050.0f, {kCardWidth, 130.0f});
  Transform* r = &row->transform();
  LocalizedText::Attach(Action("Home", r, "Home", S::kNight, S::kCard, 0.0f), "170")
      ->onClick.AddListener([screen] { screen->GoHome(); });
  engine::Button* replay =
      LocalizedText::Attach(Action("Replay", r, "Replay", S::kAccent, S::kInk, 335.0f), "171");
  replay->onClick.AddListener([screen] { screen->Replay(); });
  // Kept as an object and not as a button, because the screen hides it entirely after a challenge
  // run.
  screen->replay = replay->gameObject();
  engine::Button* next = LocalizedText::Attach(Action("Next", r, "Next", S::kGold, S::kInk, 670.0f), "172");
  next->onClick.AddListener([screen] { screen->OnNextClicked(); });
  screen->nextState = next->gameObject()->AddComponent<engine::MultiStateVisual>();
  Text* adBadge =
      LocalizedText::Attach(S::Label("AdBadge", &next->transform(), "<b>AD</b>", 30.0f, S::kInk), "154");
  adBadge->rectTransform()->Place({1.0f, 1.0f}, {-36.0f, -24.0f}, {60.0f, 40.0f});
  engine::RectTransform* noBadge = UIFactory::CreateRect("NoBadge", &next->transform());
  // As with the ribbon, state 0 is an empty object and so means "no badge". It is chosen here at
  // once, because the screen leaves the state alone when it has no recommendations or can't find
  // the played song in its list.
  screen->nextState->AddState("0", {noBadge->gameObject()});
  screen->nextState->AddState("1", {adBadge->gameObject()});
  screen->nextState->SetState(0);
  BuildReplayRow(root);
}

void BuildRecommendations(Transform* root, ResultScreen* screen) {
  Text* title =
      LocalizedText::Attach(S::Label("MoreTitle", root, "<b>Play next</b>", 48.0f, S::kMuted), "173");
  title->alignment = engine::TextAnchor::MiddleLeft;
  S::At(title, {60.0f, 1320.0f}, {900.0f, 70.0f});
  engine::RectTransform* view = UIFactory::CreateRect("Recommend", root);
  view->Stretch(0.0f, 20.0f, 0.0f, 1400.0f);
  // The mask clips the list to the shape of this image, so the image has to exist although nobody
  // should see it: it is fully transparent, and the mask is told not to draw it.
  view->gameObject()->AddComponent<Image>()->color = Color::White().WithAlpha(0.0f);
  view->gameObject()->AddComponent<engine::Mask>()->showMaskGraphic = false;
  engine::RectTransform* content = UIFactory::CreateRect("Content", view->gameObject());
  auto* scroll = view->gameObject()->AddComponent<engine::ScrollRect>();
  scroll->content = content;
  auto* recycling = view->gameObject()->AddComponent<engine::RecyclingListView>();
  auto* list = view->gameObject()->AddComponent<RecommendSonglist>();
  list->scroller = recycling;
  // Rows are made on demand by this function, with the same layout as in the song list. It and the
  // scroller must be set before the screen calls Init on the list.
  list->cellTemplate = [](Transform* parent) { return ItemSongLayout::Build(parent); };
  screen->recommendSonglist = list;
}

}  // namespace

void ResultLayout::Register() {
  engine::SceneManager::RegisterScene(SceneConstant::Result, [](engine::Scene&) { Build(); });
}

void ResultLayout::Build() {
  engine::GameObject* canvas = UIFactory::CreateCanvas("Result");
  // The screen's fields are set before it is first enabled, so the canvas starts inactive.
  canvas->SetActive(false);
  // The background covers the whole canvas but takes no part in touch handling.
  UIFactory::CreateImage("Background", &canvas->transform(), S::kPaper)->raycastTarget = false;
  auto* screen = canvas->AddComponent<ResultScreen>();
  BuildCard(&canvas->transform(), screen);
  BuildButtons(&canvas->transform(), screen);
  BuildRecommendations(&canvas->transform(), screen);
  // Enabling the canvas runs ResultScreen::OnEnable, which fills the texts and credits the run, so
  // this has to stay the last step.
  canvas->SetActive(true);
}

}  // namespace game
