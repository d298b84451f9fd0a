/*
 * Builds the calibration canvas in code and hands the screen pointers to the widgets it updates
 * later. The canvas stays inactive during the build, and switching it on as the last step starts
 * the screen. Control comes back through callbacks: the tap area, the offset buttons and the
 * bottom row each call a method on the same CalibrationScreen.
 */
#include "screens/calibration/CalibrationLayout.h"

#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"
#include "screens/calibration/CalibrationClick.h"
#include "screens/calibration/CalibrationScreen.h"
#include "screens/calibration/CalibrationTapPad.h"
#include "session/l10n/LocalizedText.h"
#include "shell/look/MenuStyle.h"

namespace game {
namespace {

using engine::Image;
using engine::Text;
using engine::Transform;
using engine::UIFactory;
using S = MenuStyle;

// Below the menu's top bar (170 high).
constexpr float kTitleTop = 190.0f;
// The lane ends at 420 + 900 = 1320 and the counter follows 20 below it. The offset rows and the
// buttons have fixed tops (1440, 1570, 1720), so a taller lane means moving those too.
constexpr float kLaneTop = 420.0f;
constexpr float kLaneHeight = 900.0f;
constexpr float kLaneWidth = 300.0f;
constexpr float kTileHeight = 220.0f;
constexpr float kRowWidth = 900.0f;

// Makes an empty centred line that the screen fills at run time. The box is 1.6 times the font
// size high, so size 42 gets 67.2.
Text* Line(const char* name, Transform* parent, float top, float size, engine::Color color) {
  Text* text = TextFromData::Mark(S::Label(name, parent, "", size, color));
  text->bestFit = true;
  S::CentreAt(text, top, {kRowWidth, size * 1.6f});
  return text;
}

void BuildLane(Transform* root, CalibrationScreen* screen) {
  // The whole band is the tap area: a finger need not find the lane.
  Image* pad = UIFactory::CreateImage("TapArea", root, S::kPaper);
  S::CentreAt(pad, kLaneTop, {1080.0f, kLaneHeight});
  pad->gameObject()->AddComponent<CalibrationTapPad>()->onTap = [screen] { screen->Tap(); };
  Image* lane = UIFactory::CreateImage("Lane", &pad->transform(), S::kCard);
  // Lane, tiles and line all give up raycasts, so a press on them is left to the pad behind.
  lane->raycastTarget = false;
  lane->rectTransform()->Place({0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 0.0f}, {kLaneWidth, kLaneHeight});
  // Cuts off the part of a tile that stands above the lane: MoveTiles shows a tile as soon as its
  // bottom edge is inside.
  lane->gameObject()->AddComponent<engine::Mask>();
  screen->lane = lane->rectTransform();
  for (int i = 0; i < CalibrationScreen::kTiles; ++i) {
    Image* tile = UIFactory::CreateImage("Tile" + std::to_string(i), &lane->transform(), S::kInk);
    tile->raycastTarget = false;
    // Anchored and pivoted at the bottom centre, because MoveTiles sets the height of the tile's
    // bottom edge above the lane's floor.
    tile->rectTransform()->Place({0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 0.0f}, {kLaneWidth - 20.0f, kTileHeight});
    // Hidden until MoveTiles finds its beat within the lane.
    tile->gameObject()->SetActive(false);
    screen->tiles[static_cast<std::size_t>(i)] = tile->rectTransform();
  }
  Image* line = UIFactory::CreateImage("Line", &lane->transform(), S::kAccent);
  line->raycastTarget = false;
  // The pivot is the line's middle, so a tile's bottom edge meets the centre of the line exactly
  // on the beat.
  line->rectTransform()->Place({0.5f, 0.0f}, {0.5f, 0.5f}, {0.0f, CalibrationScreen::kLineFromBottom},
                               {kLaneWidth + 120.0f, 8.0f});
}

engine::Button* Small(const char* name, Transform* parent, const char* label, float left, float top) {
  engine::Button* button = S::Pill(name, parent, label, S::kLine, S::kInk, 48.0f);
  TextFromData::Mark(button->gameObject()->GetComponentInChildren<Text>(true));  // a number in every language
  S::At(button, {left, top}, {120.0f, 100.0f});
  return button;
}

// "Audio offset: +30 ms" with its -1 and +1 buttons on the right.
Text* OffsetRow(const char* name, Transform* root, float top, void (CalibrationScreen::*adjust)(int),
                CalibrationScreen* screen) {
  Image* row = S::Card(name, root, S::kCard);
  S::CentreAt(row, top, {kRowWidth, 110.0f});
  Text* text = TextFromData::Mark(S::Label("Value", &row->transform(), "", 46.0f, S::kInk));
  text->alignment = engine::TextAnchor::MiddleLeft;
  // The text spans 40 to 600; the two 120 wide buttons follow at 620 and 760 and end at 880 of the
  // row's 900.
  S::At(text, {40.0f, 0.0f}, {kRowWidth - 340.0f, 110.0f});
  // The member pointer lets one builder serve both offsets: the row knows only the step, -1 or +1,
  // and the caller picks which offset moves.
  Small("Minus", &row->transform(), "-1", kRowWidth - 280.0f, 5.0f)->onClick.AddListener([screen, adjust] {
    (screen->*adjust)(-1);
  });
  Small("Plus", &row->transform(), "+1", kRowWidth - 140.0f, 5.0f)->onClick.AddListener([screen, adjust] {
    (screen->*adjust)(1);
  });
  return text;
}

engine::Button* Action(const char* name, Transform* row, const char* key, const char* label,
                       engine::Color color, engine::Color ink, float left) {
  engine::Button* button = LocalizedText::Attach(S::Pill(name, row, label, color, ink, 48.0f), key);
  // Three buttons of 280 at 0, 310 and 620 leave gaps of 30 and end at 900, the full kRowWidth.
  S::At(button, {left, 0.0f}, {280.0f, 120.0f});
  return button;
}

}  // namespace

CalibrationScreen* CalibrationLayout::Build() {
  engine::GameObject* canvas = UIFactory::CreateCanvas("Calibration");
  canvas->SetActive(false);  // the screen's fields are set before it is first enabled
  UIFactory::CreateImage("Background", &canvas->transform(), S::kPaper)->raycastTarget = false;
  auto* screen = canvas->AddComponent<CalibrationScreen>();
  screen->click = canvas->AddComponent<engine::AudioSource>();
  screen->click->SetClip(CalibrationClick::Make());
  Transform* root = &canvas->transform();

  Text* title = LocalizedText::Attach(S::Label("Title", root, "<b>CALIBRATION</b>", 60.0f, S::kInk), "758");
  S::CentreAt(title, kTitleTop, {kRowWidth, 90.0f});
  screen->instruction = Line("Instruction", root, kTitleTop + 110.0f, 42.0f, S::kMuted);
  // The default text has to be in place before the canvas is enabled, since OnEnable may replace
  // it with the offer's wording.
  screen->instruction->SetText(
      std::string(Localization::Get("768", "Two passes of 16 taps: with the click, then without")));
  BuildLane(root, screen);
  screen->counter = Line("Counter", root, kLaneTop + kLaneHeight + 20.0f, 46.0f, S::kInk);
  screen->audioText = OffsetRow("Audio", root, 1440.0f, &CalibrationScreen::AdjustAudio, screen);
  screen->visualText = OffsetRow("Visual", root, 1570.0f, &CalibrationScreen::AdjustVisual, screen);

  engine::RectTransform* buttons = UIFactory::CreateRect("Buttons", root);
  S::CentreAt(buttons, 1720.0f, {kRowWidth, 120.0f});
  Transform* b = &buttons->transform();
  Action("Start", b, "764", "Start", S::kGold, S::kInk, 0.0f)->onClick.AddListener([screen] {
    screen->StartPasses();
  });
  Action("Reset", b, "765", "Reset", S::kLine, S::kInk, 310.0f)->onClick.AddListener([screen] {
    screen->ResetOffsets();
  });
  Action("Back", b, "554", "Back", S::kNight, S::kCard, 620.0f)->onClick.AddListener([screen] {
    screen->GoHome();
  });
  // Runs OnEnable, which loads the offsets and fills the rows. It skips widgets that are still
  // null, so one assigned after this line would miss its first text.
  canvas->SetActive(true);
  return screen;
}

}  // namespace game
