/*
 * Builds the instruments screen in code: BuildRow makes one recycled list row, and Build makes the
 * canvas, the title and the masked list that takes BuildRow as its row template. A row carries one
 * look per state, all under its card, and its MultiStateVisual shows the one ItemInstrument asks
 * for. The look helpers wire their buttons straight to the row's click methods, so the
 * ItemInstrument has to exist before them. In Build the screen component is added after the list
 * has its scroller and template, because enabling it reloads the list.
 */
#include "screens/instruments/InstrumentsLayout.h"

#include <initializer_list>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Mask.h"
#include "platform/ui/MultiStateVisual.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RecyclingListView.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"
#include "screens/instruments/InstrumentScrollView.h"
#include "screens/instruments/InstrumentsScreen.h"
#include "screens/instruments/ItemInstrument.h"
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

// Below the menu's top bar (170 high) and above its bottom bar (180 high).
constexpr float kTitleTop = 190.0f;
// The title ends at 190 + 90 = 280, which leaves 20 units above the list.
constexpr float kListTop = 300.0f;
constexpr float kListBottom = 180.0f;
constexpr float kRight = 30.0f;  // the buttons' and marks' margin from the card's right edge
constexpr float kBuyWidth = 180.0f;
// "Dùng thử" in 38-unit bold is 181 units wide.
constexpr float kLabelWidth = 200.0f;
constexpr float kButtonGap = 16.0f;

// Makes a pill 100 high, centred vertically, its right edge `fromRight` units in from the parent's
// right edge. A null `key` attaches no translation, as for Buy, which shows a price instead of a
// word.
engine::Button* RightButton(const std::string& name, Transform* parent, const std::string& label, Color fill,
                            Color ink, float fromRight, float width, const char* key) {
  engine::Button* button = S::Pill(name, parent, label, fill, ink, 38.0f);
  if (key) LocalizedText::Attach(button, key);
  button->GetComponent<engine::RectTransform>()->Place({1.0f, 0.5f}, {1.0f, 0.5f}, {-fromRight, 0.0f},
                                                       {width, 100.0f});
  return button;
}

// The click handlers hold the bare row pointer; the buttons sit below the row's own object. The
// price starts empty, and ItemUpdate fills it through row->price.
engine::GameObject* NotOwnedLook(ItemInstrument* row, Transform* card) {
  engine::RectTransform* look = UIFactory::CreateRect("NotOwned", card);
  engine::Button* buy =
      RightButton("Buy", &look->transform(), "", S::kNight, S::kCard, kRight, kBuyWidth, nullptr);
  Image* gem =
      UIFactory::CreateImage("Diamond", &buy->transform(), Color::White(), S::Picture("Art/UI/diamond"));
  gem->rectTransform()->Place({0.0f, 0.5f}, {0.0f, 0.5f}, {22.0f, 0.0f}, {52.0f, 52.0f});
  // The gem and the price lie over the pill, so both leave touches to the button.
  gem->raycastTarget = false;
  row->price = TextFromData::Mark(S::Label("Price", &buy->transform(), "", 44.0f, S::kCard));
  row->price->fontStyle = engine::FontStyle::Bold;
  row->price->raycastTarget = false;
  row->price->rectTransform()->Place({1.0f, 0.5f}, {1.0f, 0.5f}, {-20.0f, 0.0f}, {110.0f, 60.0f});
  buy->onClick.AddListener([row] { row->BtnBuyDiamond_Click(); });
  // Try's right edge is 30 + 180 + 16 = 226 units in from the right and its left edge 426. The
  // name's box ends 240 + 340 = 580 from the card's left, so on a card narrower than 1006 the two
  // would overlap.
  engine::Button* tryFree = RightButton("Try", &look->transform(), "Try", S::kGold, S::kInk,
                                        kRight + kBuyWidth + kButtonGap, kLabelWidth, "500");
  tryFree->onClick.AddListener([row] { row->BtnTryFree_Click(); });
  return look->gameObject();
}

engine::GameObject* OwnedLook(ItemInstrument* row, Transform* card) {
  engine::RectTransform* look = UIFactory::CreateRect("Owned", card);
  engine::Button* select =
      RightButton("Select", &look->transform(), "Select", S::kAccent, S::kInk, kRight, kLabelWidth, "501");
  select->onClick.AddListener([row] { row->BtnSelect_Click(); });
  return look->gameObject();
}

engine::GameObject* SelectedLook(Transform* card) {
  engine::RectTransform* look = UIFactory::CreateRect("Selected", card);
  Image* check = UIFactory::CreateImage("Check", &look->transform(), S::kGreen, S::Picture("Art/UI/check"));
  check->rectTransform()->Place({1.0f, 0.5f}, {1.0f, 0.5f}, {-kRight, 0.0f}, {60.0f, 60.0f});
  check->raycastTarget = false;
  // Right-aligned beside the check, so a longer translation grows to the left.
  Text* label = LocalizedText::Attach(S::Label("Label", &look->transform(), "In use", 42.0f, S::kInk), "502");
  label->fontStyle = engine::FontStyle::Bold;
  label->alignment = engine::TextAnchor::MiddleRight;
  // The check covers the units from 30 to 90, so an inset of 30 + 76 = 106 leaves a gap of 16
  // beside it. The box is 180 + 200 = 380 wide.
  label->rectTransform()->Place({1.0f, 0.5f}, {1.0f, 0.5f}, {-kRight - 76.0f, 0.0f},
                                {kBuyWidth + kLabelWidth, 60.0f});
  return look->gameObject();
}

engine::GameObject* LoadingLook(Transform* card) {
  engine::RectTransform* look = UIFactory::CreateRect("Loading", card);
  Text* label =
      LocalizedText::Attach(S::Label("Label", &look->transform(), "Loading…", 42.0f, S::kMuted), "503");
  label->alignment = engine::TextAnchor::MiddleRight;
  // With no mark beside it the text starts at the margin itself, in a box as wide as the "In use"
  // label's.
  label->rectTransform()->Place({1.0f, 0.5f}, {1.0f, 0.5f}, {-kRight, 0.0f},
                                {kBuyWidth + kLabelWidth, 60.0f});
  return look->gameObject();
}

}  // namespace

ItemInstrument* InstrumentsLayout::BuildRow(Transform* parent) {
  engine::RectTransform* root = UIFactory::CreateRect("ItemInstrument", parent);
  // Added before the looks are built, since their click handlers capture this pointer.
  auto* row = root->gameObject()->AddComponent<ItemInstrument>();
  Image* card = S::Card("Card", &root->transform(), S::kCard);
  // The insets run left, bottom, right, top. In a row 245 high the card is 245 - 24 = 221 high,
  // and neighbouring cards stand 24 apart.
  card->rectTransform()->Stretch(30.0f, 12.0f, 30.0f, 12.0f);
  Transform* c = &card->transform();

  Image* disc = UIFactory::CreateImage("IconBack", c, S::kPaper, S::Picture("Art/UI/circle"));
  // The disc spans 25 to 195 of the card's 221, which centres it to within a unit.
  S::At(disc, {40.0f, 25.0f}, {170.0f, 170.0f});
  disc->raycastTarget = false;
  // A placeholder picture until ItemUpdate sets the instrument's own through ShowIcon.
  row->iconImg =
      UIFactory::CreateImage("Icon", &disc->transform(), Color::White(), S::Picture("Instruments/default"));
  row->iconImg->rectTransform()->Place({0.5f, 0.5f}, {0.0f, 0.0f}, {120.0f, 120.0f});
  row->iconImg->raycastTarget = false;

  row->nameTxt = TextFromData::Mark(S::Label("Name", c, "", 46.0f, S::kInk));
  row->nameTxt->fontStyle = engine::FontStyle::Bold;
  row->nameTxt->alignment = engine::TextAnchor::MiddleLeft;
  S::At(row->nameTxt, {240.0f, 60.0f}, {340.0f, 100.0f});
  row->nameTxt->raycastTarget = false;

  // The state names must be the same numbers, as text, that ItemInstrument::SetState passes. They
  // are not consecutive (kLoading is 4), so take them from the constants and not from the order of
  // these calls.
  auto* looks = card->gameObject()->AddComponent<engine::MultiStateVisual>();
  looks->AddState(std::to_string(ItemInstrument::kNotOwned), {NotOwnedLook(row, c)});
  looks->AddState(std::to_string(ItemInstrument::kOwned), {OwnedLook(row, c)});
  looks->AddState(std::to_string(ItemInstrument::kSelected), {SelectedLook(c)});
  looks->AddState(std::to_string(ItemInstrument::kLoading), {LoadingLook(c)});
  row->stateSelect = looks;
  return row;
}

void InstrumentsLayout::Build() {
  engine::GameObject* canvas = UIFactory::CreateCanvas(SceneConstant::Instruments);
  UIFactory::CreateImage("Background", &canvas->transform(), S::kPaper)->raycastTarget = false;
  Text* title =
      LocalizedText::Attach(S::Label("Title", &canvas->transform(), "Instruments", 64.0f, S::kInk), "143");
  title->fontStyle = engine::FontStyle::Bold;
  title->alignment = engine::TextAnchor::MiddleLeft;
  S::At(title, {50.0f, kTitleTop}, {980.0f, 90.0f});

  engine::RectTransform* view = UIFactory::CreateRect("List", canvas);
  view->Stretch(0.0f, kListBottom, 0.0f, kListTop);
  // A touch on the gaps between rows still drags the list.
  view->gameObject()->AddComponent<Image>()->color = Color::White().WithAlpha(0.0f);
  // The mask clips the rows to the list's area, while its own graphic stays undrawn.
  view->gameObject()->AddComponent<engine::Mask>()->showMaskGraphic = false;
  engine::RectTransform* content = UIFactory::CreateRect("Content", view->gameObject());
  view->gameObject()->AddComponent<engine::ScrollRect>()->content = content;
  auto* recycling = view->gameObject()->AddComponent<engine::RecyclingListView>();
  // Together with the card's lower inset of 12, this leaves 42 units under the last card when the
  // list is scrolled to its end.
  recycling->paddingBottom = 30.0f;
  auto* list = view->gameObject()->AddComponent<InstrumentScrollView>();
  list->scroller = recycling;
  // The list calls this when it needs a new row, so it must be set before the first ReloadData.
  list->rowTemplate = [](Transform* parent) { return BuildRow(parent); };

  canvas->AddComponent<InstrumentsScreen>();  // last: it finds the list as it is enabled
}

}  // namespace game
