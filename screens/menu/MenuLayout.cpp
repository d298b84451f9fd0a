/*
 * Builds the menu canvas that carries the top and bottom bars. MenuScreen is added first because
 * the top bar's buttons capture it, and the bottom bar is handed back to it once built. The
 * helpers create the widgets, add the behaviour components and fill in their fields by hand, so a
 * field missed here stays at its default. Horizontal positions assume a bar 1080 units wide.
 */
#include "screens/menu/MenuLayout.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"
#include "screens/menu/MenuBottom.h"
#include "screens/menu/MenuBottomElement.h"
#include "screens/menu/MenuScreen.h"
#include "screens/menu/MenuTop.h"
#include "screens/menu/TopBarElement.h"
#include "screens/menu/TopBarLevel.h"
#include "screens/songlist/RewardAdClick.h"
#include "session/l10n/LocalizedText.h"
#include "shell/look/MenuStyle.h"

namespace game {
namespace {

using engine::Color;
using engine::Image;
using engine::Text;
using engine::Transform;
using engine::UIFactory;
using engine::Vector2;
using S = MenuStyle;

// One currency pill: the icon covers 16 to 76 and the number 88 to 198 of its 200 units. The
// TopBarElement added at the end is told by `type` which value it shows, and gets the text to
// write it in.
void Counter(Transform* bar, const char* name, const char* icon, Color iconColor,
             TopBarElement::ElementType type, float left) {
  Image* pill = S::Card(name, bar, S::kPaper);
  S::At(pill, {left, 40.0f}, {200.0f, 90.0f});
  Image* picture = UIFactory::CreateImage("Icon", &pill->transform(), iconColor, S::Picture(icon));
  S::At(picture, {16.0f, 15.0f}, {60.0f, 60.0f});
  Text* value = TextFromData::Mark(S::Label("Value", &pill->transform(), "0", 46.0f, S::kInk));
  value->fontStyle = engine::FontStyle::Bold;
  value->alignment = engine::TextAnchor::MiddleLeft;
  S::At(value, {88.0f, 5.0f}, {110.0f, 80.0f});
  auto* element = pill->gameObject()->AddComponent<TopBarElement>();
  element->eType = type;
  element->typeValueText = value;
}

engine::Button* IconButton(Transform* bar, const char* name, const char* icon, float left) {
  // The pill's own label is left empty, as the icon takes its place.
  engine::Button* button = S::Pill(name, bar, "", S::kNight, S::kCard);
  S::At(button, {left, 40.0f}, {90.0f, 90.0f});
  Image* picture = UIFactory::CreateImage("Icon", &button->transform(), Color::White(), S::Picture(icon));
  // Insets of 16 leave a 58-unit icon in the 90-unit button. It takes no touches, so the tap lands
  // on the button.
  picture->rectTransform()->Stretch(16.0f, 16.0f, 16.0f, 16.0f);
  picture->raycastTarget = false;
  return button;
}

void TopBar(Transform* root, MenuScreen* menu) {
  Image* bar = UIFactory::CreateImage("Top", root, S::kCard);
  bar->rectTransform()->Place({0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, 0.0f}, {0.0f, MenuLayout::kTopHeight});
  // Place puts both anchors on one point, so they are spread to the full width only afterwards.
  // The width of 0 then means no difference from the parent, and the bar is as wide as the screen.
  bar->rectTransform()->anchorMin = {0.0f, 1.0f};
  bar->rectTransform()->anchorMax = {1.0f, 1.0f};
  UIFactory::CreateImage("Line", &bar->transform(), S::kLine)
      ->rectTransform()
      ->Place({0.5f, 0.0f}, {0.5f, 0.0f}, {0, 0}, {1080.0f, 4.0f});
  Transform* t = &bar->transform();

  // The badge is a ring that works as a button, with a second ring in the accent colour over it.
  // That one is drawn as a partial circle, so its fill can show progress.
  engine::Button* badge = UIFactory::CreateButton("Level", t, "", {}, S::kLine, S::kInk);
  badge->GetComponent<Image>()->sprite = S::Picture("Art/UI/ring");
  S::At(badge, {30.0f, 25.0f}, {120.0f, 120.0f});
  Image* fill = UIFactory::CreateImage("Fill", &badge->transform(), S::kAccent, S::Picture("Art/UI/ring"));
  fill->type = Image::Type::Filled;
  fill->fillMethod = Image::FillMethod::Radial360;
  fill->fillOrigin = 2;
  fill->raycastTarget = false;
  // The level text belongs to the bar, not the badge: the ring ends at 150 and the text starts at
  // 165.
  Text* level = TextFromData::Mark(S::Label("Value", t, "LV. 1", 44.0f, S::kInk));
  level->fontStyle = engine::FontStyle::Bold;
  level->alignment = engine::TextAnchor::MiddleLeft;
  S::At(level, {165.0f, 45.0f}, {200.0f, 80.0f});
  auto* levelElement = badge->gameObject()->AddComponent<TopBarLevel>();
  levelElement->eType = TopBarElement::ElementType::Level;
  levelElement->typeValueText = level;
  levelElement->fillImg = fill;
  badge->onClick.AddListener([levelElement] { levelElement->OnElementClicked(); });

  // From here the row runs left to right without overlaps: diamonds 345 to 545, the plus 551 to
  // 611, revives 618 to 818, challenge 830 to 920, settings 950 to 1040. Widening one means moving
  // those after it.
  Counter(t, "Diamonds", "Art/UI/diamond", Color::White(), TopBarElement::ElementType::Diamond, 345.0f);
  // The "+" on the diamonds: a short video for free diamonds.
  engine::Button* more = S::Pill("MoreDiamonds", t, "+", S::kGold, S::kInk, 44.0f);
  S::At(more, {551.0f, 55.0f}, {60.0f, 60.0f});
  // The plus sign has no text key, so it is marked like the number texts.
  TextFromData::Mark(more->gameObject()->GetComponentInChildren<Text>());
  more->gameObject()->AddComponent<RewardAdClick>();
  Counter(t, "FreeRevives", "Art/Menu/heart", S::kPink, TopBarElement::ElementType::FreeRevive, 618.0f);
  // The raw menu pointer is good for as long as the button is, since both belong to the same
  // canvas.
  IconButton(t, "Challenge", "Art/Menu/challenge", 830.0f)->onClick.AddListener([menu] {
    menu->GoChallenge();
  });
  IconButton(t, "Settings", "Art/Menu/settings", 950.0f)->onClick.AddListener([menu] {
    menu->OnSettingClicked();
  });
  bar->gameObject()->AddComponent<MenuTop>();
}

MenuBottom* BottomBar(Transform* root) {
  Image* bar = UIFactory::CreateImage("Bottom", root, S::kCard);
  bar->rectTransform()->Place({0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 0.0f}, {0.0f, MenuLayout::kBottomHeight});
  // As in the top bar, the anchors are widened after Place, here along the bottom edge.
  bar->rectTransform()->anchorMin = {0.0f, 0.0f};
  bar->rectTransform()->anchorMax = {1.0f, 0.0f};
  UIFactory::CreateImage("Line", &bar->transform(), S::kLine)
      ->rectTransform()
      ->Place({0.5f, 1.0f}, {0.5f, 1.0f}, {0, 0}, {1080.0f, 4.0f});
  struct Tab {
    const char* screen;
    const char* label;
    const char* key;
    const char* icon;
  };
  // The screen names are what a tap passes to ChangeScreen and what Highlight compares with, so
  // they must match the registered names exactly. Four tabs of 270 fill the 1080 units; a fifth
  // would need narrower ones.
  const Tab tabs[] = {{"Songlist", "Songs", "142", "Art/Menu/songs"},
                      {"Instruments", "Instruments", "143", "Art/Menu/instruments"},
                      {"Leaderboard", "Leaderboard", "144", "Art/Menu/leaderboard"},
                      {"Discover", "Discover", "145", "Art/Menu/discover"}};
  float left = 0.0f;
  for (const auto& [screen, label, key, picture] : tabs) {
    engine::Button* button =
        UIFactory::CreateButton(screen, &bar->transform(), "", {}, Color::White().WithAlpha(0.0f));
    S::At(button, {left, 0.0f}, {270.0f, MenuLayout::kBottomHeight});
    Image* icon = UIFactory::CreateImage("Icon", &button->transform(), S::kMuted);
    // The icon covers 22 to 102 from the top and the label 112 to 162.
    S::CentreAt(icon, 22.0f, {80.0f, 80.0f});
    icon->raycastTarget = false;
    Text* text = LocalizedText::Attach(S::Label("Label", &button->transform(), label, 34.0f, S::kMuted), key);
    S::CentreAt(text, 112.0f, {270.0f, 50.0f});
    auto* element = button->gameObject()->AddComponent<MenuBottomElement>();
    element->myScreen = screen;
    // The song list is the one tab lit at the start.
    element->isDefaultOn = element->myScreen == "Songlist";
    element->icon = icon;
    element->uiText = text;
    // Both looks use the same sprite, so the colour alone tells them apart; without this flag the
    // icon would stay muted when selected.
    element->isChangeColor4Sprite = true;
    element->activeState = {S::kAccentInk, S::Picture(picture)};
    element->deActiveState = {S::kMuted, element->activeState.s};
    left += 270.0f;
  }
  return bar->gameObject()->AddComponent<MenuBottom>();
}

}  // namespace

engine::GameObject* MenuLayout::Build() {
  engine::GameObject* canvas = UIFactory::CreateCanvas("Menu");
  auto* menu = canvas->AddComponent<MenuScreen>();
  TopBar(&canvas->transform(), menu);
  menu->menuBot = BottomBar(&canvas->transform());
  return canvas;
}

}  // namespace game
