/*
 * Assembles the challenge scene, its list rows and the join popup from code, and registers
 * builders for the scene and the popup. Build wires the widgets into ChallengeScreen while the
 * canvas is inactive, then enables it. Rows are not made there: the list receives BuildRow as a
 * template and calls for rows itself. Text that comes from players goes through DataText, and
 * fixed wording through LocalizedText with a key.
 */
#include "screens/challenge/ChallengeLayout.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RecyclingListView.h"
#include "platform/ui/ScreenManager.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"
#include "screens/challenge/ChallengeMe.h"
#include "screens/challenge/ChallengePopUp.h"
#include "screens/challenge/ChallengeScreen.h"
#include "screens/challenge/ChallengeScrollView.h"
#include "screens/challenge/ItemChallenge.h"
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

constexpr float kTop = MenuLayout::kTopHeight + 30.0f;  // below the menu's top bar
// Each block starts 30 below the one above: the title row is 90 high, hence 120, and the entry
// card 170, hence 200.
constexpr float kMeTop = kTop + 120.0f;
constexpr float kListTop = kMeTop + 200.0f;
// Used twice, as the list's bottom inset and for the button's height above the window's edge, so
// both move together.
constexpr float kButtonRoom = 220.0f;  // the challenge button under the list

// Names and messages are other players' own words: shown as typed (no markup) on one line,
// shrunk to fit a long one.
Text* DataText(const std::string& name, Transform* parent, float fontSize, Color color,
               engine::TextAnchor alignment = engine::TextAnchor::MiddleLeft) {
  Text* text = TextFromData::Mark(S::Label(name, parent, "", fontSize, color));
  text->alignment = alignment;
  text->richText = false;
  text->wrap = false;
  text->bestFit = true;
  return text;
}

// A data text inside a rectangle that clips it: a name too long even for the smallest font
// stops at the rectangle's edge instead of running over the score.
Text* ClippedText(const std::string& name, Transform* parent, engine::Vector2 topLeft, engine::Vector2 size,
                  float fontSize, Color color) {
  engine::RectTransform* clip = UIFactory::CreateRect(name, parent);
  S::At(clip, topLeft, size);
  // The mask clips without drawing anything of its own.
  clip->gameObject()->AddComponent<engine::Mask>()->showMaskGraphic = false;
  Text* text = DataText("Text", &clip->transform(), fontSize, color);
  // The text fills its clip, and it is the text that the caller gets back. Position and size
  // therefore go in as arguments: moving the result would shift it inside the clip, not move the
  // clip.
  text->rectTransform()->Stretch();
  return text;
}

// Builds a boxed input with two texts on top of each other. Both have the same 40 insets, so
// typing starts where the placeholder stood, and each has 820 - 80 = 740 of width.
engine::InputField* Field(const std::string& name, Transform* parent, const std::string& placeholderKey,
                          const std::string& placeholderText, int limit, float top) {
  Image* box = S::Card(name, parent, S::kPaper);
  S::CentreAt(box, top, {820.0f, 130.0f});
  auto* field = box->gameObject()->AddComponent<engine::InputField>();
  // Created directly and not with DataText, which turns markup off: the placeholder wording
  // carries italic tags. What the player types does use DataText, so tags in it stay visible as
  // characters.
  Text* placeholder = LocalizedText::Attach(
      UIFactory::CreateText("Placeholder", &box->transform(), placeholderText, 44.0f, S::kMuted),
      placeholderKey);
  placeholder->rectTransform()->Stretch(40.0f, 0.0f, 40.0f, 0.0f);
  placeholder->alignment = engine::TextAnchor::MiddleLeft;
  Text* typed = DataText("Text", &box->transform(), 44.0f, S::kInk);
  typed->rectTransform()->Stretch(40.0f, 0.0f, 40.0f, 0.0f);
  field->placeholder = placeholder->gameObject();
  field->textComponent = typed;
  // The limit comes from ChallengePopUp's own constants, so the box and the popup's code share one
  // number.
  field->characterLimit = limit;
  return field;
}

}  // namespace

// Nothing is built at this point; the two lambdas run when the scene or the popup is asked for.
// The scene's builder leaves its canvas in the scene, while the popup's returns its canvas to the
// caller.
void ChallengeLayout::Register() {
  engine::SceneManager::RegisterScene(SceneConstant::Challenge, [](engine::Scene&) { Build(); });
  engine::ScreenManager::RegisterLayout(SceneConstant::PopUpChallenge, [] { return BuildPopUp(); });
}

void ChallengeLayout::Build() {
  engine::GameObject* canvas = UIFactory::CreateCanvas(SceneConstant::Challenge);
  canvas->SetActive(false);  // enabled once its widgets are in place: enabling asks for the list
  auto* screen = canvas->AddComponent<ChallengeScreen>();
  Transform* root = &canvas->transform();
  S::CoverWindow(UIFactory::CreateImage("Background", root, S::kPaper));

  engine::Button* back =
      LocalizedText::Attach(S::Pill("Home", root, "Back", S::kNight, S::kCard, 44.0f), "554");
  // The button ends at 260 and the title runs from 280 to 1040, level with the card's right edge
  // below.
  S::At(back, {40.0f, kTop}, {220.0f, 90.0f});
  back->onClick.AddListener([screen] { screen->GoHome(); });
  Text* title = LocalizedText::Attach(S::Label("Title", root, "Challenge", 64.0f, S::kInk), "146");
  S::At(title, {280.0f, kTop}, {760.0f, 90.0f});

  Image* meCard = S::Card("Me", root, S::kGold);
  S::At(meCard, {40.0f, kMeTop}, {1000.0f, 170.0f});
  auto* me = meCard->gameObject()->AddComponent<ChallengeMe>();
  Text* caption =
      LocalizedText::Attach(S::Label("Caption", &meCard->transform(), "Your entry", 38.0f, S::kInk), "457");
  caption->alignment = engine::TextAnchor::MiddleLeft;
  S::At(caption, {170.0f, 14.0f}, {800.0f, 60.0f});
  me->rank = DataText("Rank", &meCard->transform(), 64.0f, S::kInk, engine::TextAnchor::MiddleCenter);
  // The rank keeps the left 20 to 150 of the card. Caption and name share the column from 170 to
  // 970, one above the other: 14 to 74, then 74 to 154.
  S::At(me->rank, {20.0f, 20.0f}, {130.0f, 130.0f});
  me->nameAndScore =
      ClippedText("NameAndScore", &meCard->transform(), {170.0f, 74.0f}, {800.0f, 80.0f}, 50.0f, S::kInk);
  screen->me = me;

  engine::RectTransform* view = UIFactory::CreateRect("List", root);
  // The insets run left, bottom, right, top: the list takes all the height between the entry card
  // and the button's strip, so it grows with the window while the blocks above keep their size.
  view->Stretch(40.0f, kButtonRoom, 40.0f, kListTop);
  // Alpha 0 keeps this image unseen, so the background shows between the rows.
  view->gameObject()->AddComponent<Image>()->color = Color::White().WithAlpha(0.0f);
  view->gameObject()->AddComponent<engine::Mask>()->showMaskGraphic = false;
  engine::RectTransform* content = UIFactory::CreateRect("Content", view->gameObject());
  view->gameObject()->AddComponent<engine::ScrollRect>()->content = content;
  auto* list = view->gameObject()->AddComponent<ChallengeScrollView>();
  list->scroller = view->gameObject()->AddComponent<engine::RecyclingListView>();
  // The template only builds an empty row under the parent it is given; which entry the row shows
  // is decided later.
  list->cellTemplate = [](Transform* parent) { return BuildRow(parent); };
  screen->listView = list;

  Text* loading = LocalizedText::Attach(S::Label("Loading", root, "Loading…", 52.0f, S::kMuted), "503");
  S::CentreAt(loading, kListTop + 300.0f, {900.0f, 100.0f});
  // The screen gets the whole object, not the text, so it can switch the notice on and off. The
  // same goes for challengeButton below.
  screen->loading = loading->gameObject();

  engine::Button* play =
      LocalizedText::Attach(S::Pill("Play", root, "Play the challenge", S::kAccent, S::kInk), "452");
  // Anchored to the bottom edge, 220 / 2 = 110 above it, so it stays in the strip that the list
  // leaves free at any window height.
  play->GetComponent<engine::RectTransform>()->Place({0.5f, 0.0f}, {0.0f, kButtonRoom / 2.0f},
                                                     {700.0f, 140.0f});
  play->onClick.AddListener([screen] { screen->PlaySongChallenge(); });
  screen->challengeButton = play->gameObject();
  canvas->SetActive(true);
}

// Makes one row with empty texts and keeps pointers to them in ItemChallenge, through which they
// are filled.
ItemChallenge* ChallengeLayout::BuildRow(Transform* parent) {
  // The list sizes the row; the card inside leaves a gap of 16 between rows.
  engine::RectTransform* rowRect = UIFactory::CreateRect("Row", parent);
  auto* row = rowRect->gameObject()->AddComponent<ItemChallenge>();
  Image* card = S::Card("Card", &rowRect->transform(), S::kCard);
  // An inset of 8 above and below, so two neighbouring rows add up to the 16.
  card->rectTransform()->Stretch(0.0f, 8.0f, 0.0f, 8.0f);
  row->rank = DataText("Rank", &card->transform(), 56.0f, S::kAccentInk, engine::TextAnchor::MiddleCenter);
  // The columns run 10 to 140 for the rank, 150 to 710 for name and message, and 720 to 970 for
  // the score. Widening one means moving the next.
  S::At(row->rank, {10.0f, 20.0f}, {130.0f, 124.0f});
  row->name = ClippedText("Name", &card->transform(), {150.0f, 18.0f}, {560.0f, 66.0f}, 48.0f, S::kInk);
  row->sub = ClippedText("Sub", &card->transform(), {150.0f, 88.0f}, {560.0f, 60.0f}, 36.0f, S::kMuted);
  row->score = DataText("Score", &card->transform(), 52.0f, S::kInk, engine::TextAnchor::MiddleRight);
  S::At(row->score, {720.0f, 20.0f}, {250.0f, 124.0f});
  return row;
}

// The canvas is not switched off here as it is in Build, and i_name and i_dec are assigned after
// the component is added. Code that runs on adding ChallengePopUp must therefore not need them.
engine::GameObject* ChallengeLayout::BuildPopUp() {
  engine::GameObject* canvas = UIFactory::CreateCanvas(SceneConstant::PopUpChallenge);
  auto* popup = canvas->AddComponent<ChallengePopUp>();
  Transform* root = &canvas->transform();
  // Created before the panel, so it lies behind it. Its raycasts stay on, unlike those of the
  // calibration background, so presses beside the panel end here and not on the screen below.
  S::CoverWindow(UIFactory::CreateImage("Shade", root, S::kNight.WithAlpha(0.7f)));
  Image* panel = S::Card("Panel", root, S::kCard);
  // The contents are placed from the panel's top: title 40 to 130, fields 170 to 300 and 330 to
  // 460, Challenge 500 to 630, Close 670 to 760. That leaves 60 of the 820 free, so another field
  // needs a taller panel.
  panel->rectTransform()->Place({0.5f, 0.5f}, {0.0f, 0.0f}, {920.0f, 820.0f});
  Transform* p = &panel->transform();
  S::CentreAt(LocalizedText::Attach(S::Label("Title", p, "<b>Join the challenge</b>", 60.0f, S::kInk), "453"),
              40.0f, {840.0f, 90.0f});
  popup->i_name = Field("Name", p, "454", "<i>Your name</i>", ChallengePopUp::kNameLimit, 170.0f);
  popup->i_dec = Field("Message", p, "455", "<i>Your message</i>", ChallengePopUp::kMessageLimit, 330.0f);
  engine::Button* go =
      LocalizedText::Attach(S::Pill("Challenge", p, "Challenge!", S::kAccent, S::kInk), "456");
  S::CentreAt(go, 500.0f, {560.0f, 130.0f});
  go->onClick.AddListener([popup] { popup->OnChallengeTap(); });
  engine::Button* close =
      LocalizedText::Attach(S::Pill("Close", p, "Close", S::kNight, S::kCard, 44.0f), "161");
  S::CentreAt(close, 670.0f, {300.0f, 90.0f});
  close->onClick.AddListener([popup] { popup->Close(); });
  return canvas;
}

}  // namespace game
