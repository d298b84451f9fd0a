/*
 * Builds the tap sounds scene in code and wires it to TapSoundsScreen. Controls call the screen
 * through lambdas that hold its pointer, and the screen's own fields are filled here so that it
 * can show the bus's settings back on them. The meter works apart from the screen: it gets the
 * note bus directly and updates itself. Positions are canvas units on a column 1080 wide.
 */
#include "screens/audiotest/TapSoundsLayout.h"

#include <string>

#include "gameplay/sound/NoteBus.h"
#include "gameplay/sound/SoundFontPlayer.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"
#include "screens/audiotest/AudioTestLook.h"
#include "screens/audiotest/BusMeter.h"
#include "screens/audiotest/PianoKey.h"
#include "screens/audiotest/TapSoundsScreen.h"
#include "screens/audiotest/ValueSlider.h"
#include "session/l10n/LocalizedText.h"
#include "shell/look/MenuStyle.h"
#include "shell/navigation/SceneConstant.h"

namespace game {
namespace {

using engine::Color;
using engine::Image;
using engine::Transform;
using engine::UIFactory;
using L = AudioTestLook;
using S = MenuStyle;

// 52 white keys of 120 units: about nine in the column at once, each wider than a fingertip.
constexpr float kWhiteWidth = 120.0f;
constexpr float kWhiteHeight = 460.0f;
constexpr float kBlackWidth = 72.0f;
constexpr float kBlackHeight = 280.0f;
constexpr float kKeyboardTop = 960.0f;
constexpr int kMiddleC = 60;
constexpr float kMeterHeight = 50.0f;

// Both arrays are indexed together with TapSoundsScreen::kPresets, so the order None, Room, Hall,
// Plate has to match in all three.
constexpr const char* kPresetKeys[] = {"842", "843", "844", "845"};
constexpr const char* kPresetLabels[] = {"None", "Room", "Hall", "Plate"};

// Creates one key at `left` within the content and returns it. A white key is drawn 4 units
// narrower than its 120-unit slot, which leaves a thin gap before the next one; a black key gets
// its full 72.
PianoKey* Key(Transform* content, TapSoundsScreen* screen, int key, float left) {
  const bool black = PianoKey::IsBlack(key);
  const Color rest = black ? S::kNight : S::kCard;
  Image* image = S::Card("Key" + std::to_string(key), content, rest);
  S::At(image, {left, 0.0f}, {black ? kBlackWidth : kWhiteWidth - 4.0f, black ? kBlackHeight : kWhiteHeight});
  auto* k = image->gameObject()->AddComponent<PianoKey>();
  k->key = key;
  // The key returns to this colour when its light goes out, so it must be the same one the card
  // was made with.
  k->restColor = rest;
  k->litColor = S::kGold;
  k->onPressed = [screen](int pressed) { screen->PlayKey(pressed); };
  // NoteName gives an empty string for keys without a label, hence the test of the first
  // character.
  if (const char* name = PianoKey::NoteName(key); *name) {
    engine::Text* label = TextFromData::Mark(S::Label("Name", &image->transform(), name, 34.0f, S::kMuted));
    // The label lies over the key and must not take the press meant for it.
    label->raycastTarget = false;
    label->rectTransform()->Place({0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 20.0f}, {kWhiteWidth, 50.0f});
  }
  return k;
}

// Builds a masked window of 1080 units with a much wider strip of keys inside, which the
// ScrollRect moves sideways. The strip's width has to be known before the keys are placed, so the
// white keys are counted first: 52 * 120 = 6240 units.
void Keyboard(Transform* root, TapSoundsScreen* screen) {
  engine::RectTransform* view = UIFactory::CreateRect("Keyboard", root);
  S::At(view, {0.0f, kKeyboardTop}, {1080.0f, kWhiteHeight});
  // This colour shows through the gaps between the white keys.
  view->gameObject()->AddComponent<Image>()->color = S::kLine;
  view->gameObject()->AddComponent<engine::Mask>();
  engine::RectTransform* content = UIFactory::CreateRect("Content", view->gameObject());
  int whites = 0;
  for (int key = PianoKey::kLowest; key <= PianoKey::kHighest; ++key)
    whites += PianoKey::IsBlack(key) ? 0 : 1;
  content->Place({0.0f, 1.0f}, {0.0f, 1.0f}, {0.0f, 0.0f}, {whites * kWhiteWidth, kWhiteHeight});
  // White keys first, so the black ones are drawn (and hit) over them.
  float left = 0.0f, middleC = 0.0f;
  for (int key = PianoKey::kLowest; key <= PianoKey::kHighest; ++key) {
    if (PianoKey::IsBlack(key)) continue;
    // Key 60 has 23 white keys to its left, so middleC is 2760 and the strip starts at -(2760 -
    // 240) = -2520.
    if (key == kMiddleC) middleC = left;
    Key(&content->transform(), screen, key, left);
    left += kWhiteWidth;
  }
  // The second pass walks the same white slots again without creating them, so `left` is the
  // boundary after the last white key passed.
  left = 0.0f;
  for (int key = PianoKey::kLowest; key <= PianoKey::kHighest; ++key) {
    if (!PianoKey::IsBlack(key)) {
      left += kWhiteWidth;
      continue;
    }
    // Centres the black key on that boundary: key 22 follows one white key, so it spans 120 - 36 =
    // 84 to 156.
    Key(&content->transform(), screen, key, left - kBlackWidth / 2.0f);
  }
  auto* scroll = view->gameObject()->AddComponent<engine::ScrollRect>();
  scroll->content = content;
  scroll->horizontal = true;
  scroll->vertical = false;
  // Middle C two keys in from the left edge.
  content->SetAnchoredPosition({-(middleC - 2 * kWhiteWidth), 0.0f});
}

// Stacks the meter as a background bar, the RMS fill inside it and the peak mark on top, then
// hands the parts to a BusMeter on the bar.
void Meter(Transform* root) {
  engine::Text* readout = L::Caption(root, "MeterText", "", nullptr, {L::kMargin, 700.0f}, 40.0f);
  TextFromData::Mark(readout);
  Image* bar = S::Card("Meter", root, S::kLine);
  S::At(bar, {L::kMargin, 790.0f}, {L::kWidth, kMeterHeight});
  bar->raycastTarget = false;
  Image* rms = UIFactory::CreateImage("Rms", &bar->transform(), S::kGreen);
  rms->type = Image::Type::Filled;
  rms->fillMethod = Image::FillMethod::Horizontal;
  rms->fillAmount = 0.0f;
  rms->raycastTarget = false;
  Image* peak = UIFactory::CreateImage("Peak", &bar->transform(), S::kPink);
  // Starts at the bar's left edge and stands 8 units out above and below it. BusMeter changes just
  // its x.
  peak->rectTransform()->Place({0.0f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {8.0f, kMeterHeight + 16.0f});
  peak->raycastTarget = false;
  auto* meter = bar->gameObject()->AddComponent<BusMeter>();
  meter->group = NoteBus::Group();
  meter->rmsBar = rms;
  meter->peakMark = peak->rectTransform();
  // Must equal the bar's width above, since the peak's share is multiplied by it: a share of 0.5
  // puts the mark at 490.
  meter->barWidth = L::kWidth;
  meter->readout = readout;
}

}  // namespace

void TapSoundsLayout::Build() {
  const AudioTestFrame frame = L::Frame(SceneConstant::TapSoundsTest, "Tap sounds", "840");
  Transform* root = &frame.canvas->transform();
  auto* screen = frame.canvas->AddComponent<TapSoundsScreen>();
  screen->player = engine::GameObject::Create("SoundFontPlayer", root)->AddComponent<SoundFontPlayer>();
  frame.back->onClick.AddListener([screen] { screen->Back(); });

  L::Caption(root, "Reverb", "Reverb", "841", {L::kMargin, 220.0f});
  engine::RectTransform* presets = UIFactory::CreateRect("Presets", root);
  S::At(presets, {0.0f, 300.0f}, {1080.0f, 110.0f});
  // Four pills take 920 of the 980 units, so the gap is 60 / 3 = 20 and they start at 50, 300, 550
  // and 800; the last ends at 1030, on the right margin.
  constexpr float kPresetWidth = 230.0f, kGap = (L::kWidth - 4 * kPresetWidth) / 3.0f;
  for (std::size_t i = 0; i < TapSoundsScreen::kPresets.size(); ++i) {
    const engine::audio::ReverbPreset preset = TapSoundsScreen::kPresets[i];
    engine::Button* b =
        L::Pill(&presets->transform(), std::string(engine::audio::ReverbPresetName(preset)), kPresetLabels[i],
                kPresetKeys[i], {L::kMargin + static_cast<float>(i) * (kPresetWidth + kGap), 0.0f},
                {kPresetWidth, 110.0f});
    // The preset is captured by value because the loop's variable is gone when the click comes.
    b->onClick.AddListener([screen, preset] { screen->ChoosePreset(preset); });
    screen->presetButtons[i] = b;
  }
  screen->mixLabel = TextFromData::Mark(L::Caption(root, "MixText", "", nullptr, {L::kMargin, 450.0f}));
  screen->mix = L::SliderRow(root, "Mix", 530.0f, 0.0f, 1.0f, 0.01f, 0.05f);
  screen->mix->onValueChanged = [screen](float v) { screen->SetMix(v); };
  Meter(root);
  Keyboard(root, screen);
}

}  // namespace game
