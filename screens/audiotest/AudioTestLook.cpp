/*
 * Builds the parts of an audio test screen in code: a canvas with backdrop, back button and
 * heading, then captions, pill buttons and slider rows placed by their top-left corner. Frame's
 * canvas can serve as the parent the other builders take. Text is created from a given string and
 * handed to LocalizedText when a key is supplied. Apart from a slider row's own two buttons, pills
 * come without an action, so the caller wires them.
 */
#include "screens/audiotest/AudioTestLook.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"
#include "screens/audiotest/ValueSlider.h"
#include "session/l10n/LocalizedText.h"
#include "shell/look/MenuStyle.h"

namespace game {
namespace {

using S = MenuStyle;
constexpr float kButtonWidth = 130.0f;
constexpr float kRowHeight = 100.0f;
constexpr float kTrackHeight = 36.0f;

}  // namespace

AudioTestFrame AudioTestLook::Frame(const std::string& sceneName, const std::string& title,
                                    const char* titleKey) {
  engine::GameObject* canvas = engine::UIFactory::CreateCanvas(sceneName);
  engine::Image* backdrop = engine::UIFactory::CreateImage("Background", &canvas->transform(), S::kPaper);
  S::CoverWindow(backdrop);
  engine::Button* back =
      Pill(&canvas->transform(), "Back", "Back", "554", {kMargin, 60.0f}, {220.0f, 100.0f});
  engine::Text* heading = Caption(&canvas->transform(), "Title", title, titleKey, {300.0f, 60.0f}, 60.0f);
  heading->fontStyle = engine::FontStyle::Bold;
  // The back button has no listener yet; the caller adds one.
  return {canvas, back};
}

engine::Text* AudioTestLook::Caption(engine::Transform* parent, const std::string& name,
                                     const std::string& text, const char* key, engine::Vector2 topLeft,
                                     float fontSize) {
  engine::Text* label = S::Label(name, parent, text, fontSize, S::kInk);
  label->alignment = engine::TextAnchor::MiddleLeft;
  // Lets presses through to whatever lies under the text.
  label->raycastTarget = false;
  // The right edge falls at kMargin + kWidth whatever the left edge, so a caption placed further
  // right gets narrower. Height follows the font: size 60 gives 96.
  S::At(label, topLeft, {kWidth - topLeft.x + kMargin, fontSize * 1.6f});
  // A null key leaves the text as given.
  if (key) LocalizedText::Attach(label, key);
  return label;
}

engine::Button* AudioTestLook::Pill(engine::Transform* parent, const std::string& name,
                                    const std::string& label, const char* key, engine::Vector2 topLeft,
                                    engine::Vector2 size) {
  engine::Button* pill = S::Pill(name, parent, label, S::kCard, S::kInk, 44.0f);
  S::At(pill, topLeft, size);
  if (key) LocalizedText::Attach(pill, key);
  return pill;
}

// The minus and plus buttons move the value by buttonStep, while step is handed to the slider
// itself. No starting value is set here.
ValueSlider* AudioTestLook::SliderRow(engine::Transform* parent, const std::string& name, float top,
                                      float minValue, float maxValue, float step, float buttonStep) {
  engine::RectTransform* row = engine::UIFactory::CreateRect(name, parent);
  S::At(row, {kMargin, top}, {kWidth, kRowHeight});
  engine::Transform* r = &row->transform();
  engine::Button* down = S::Pill("Down", r, "-", S::kCard, S::kInk, 56.0f);
  S::At(down, {0.0f, 0.0f}, {kButtonWidth, kRowHeight});
  engine::Button* up = S::Pill("Up", r, "+", S::kCard, S::kInk, 56.0f);
  S::At(up, {kWidth - kButtonWidth, 0.0f}, {kButtonWidth, kRowHeight});

  // The whole row's height takes presses; the track drawn in it is thinner.
  engine::Image* area = engine::UIFactory::CreateImage("Slider", r, engine::Color::White().WithAlpha(0.0f));
  // A button of 130 and a gap of 30 on each side take 320 off kWidth.
  const float trackWidth = kWidth - 2 * (kButtonWidth + 30.0f);
  S::At(area, {kButtonWidth + 30.0f, 0.0f}, {trackWidth, kRowHeight});
  engine::Image* track = S::Card("Track", &area->transform(), S::kLine);
  // (100 - 36) / 2 leaves 32 above and below the track.
  track->rectTransform()->Stretch(0.0f, (kRowHeight - kTrackHeight) / 2, 0.0f,
                                  (kRowHeight - kTrackHeight) / 2);
  // Track and fill lie over the area that carries the slider, so neither may take its presses.
  track->raycastTarget = false;
  engine::Image* fill = engine::UIFactory::CreateImage("Fill", &track->transform(), S::kAccent);
  fill->type = engine::Image::Type::Filled;
  fill->fillMethod = engine::Image::FillMethod::Horizontal;
  fill->raycastTarget = false;
  auto* slider = area->gameObject()->AddComponent<ValueSlider>();
  slider->minValue = minValue;
  slider->maxValue = maxValue;
  slider->step = step;
  slider->fill = fill;
  down->onClick.AddListener([slider, buttonStep] { slider->SetValue(slider->value() - buttonStep); });
  up->onClick.AddListener([slider, buttonStep] { slider->SetValue(slider->value() + buttonStep); });
  return slider;
}

// An unchosen pill goes back to kCard, the colour Pill creates it with. A null pill, or one
// without an Image, is passed over.
void AudioTestLook::ShowChosen(engine::Button* pill, bool chosen) {
  if (auto* image = pill ? pill->GetComponent<engine::Image>() : nullptr)
    image->color = chosen ? S::kAccent : S::kCard;
}

}  // namespace game
