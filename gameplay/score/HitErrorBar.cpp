/*
 * Shows recent timing errors as coloured marks on a horizontal track. The stored setting decides
 * whether the bar is built at all, and building creates a fixed set of transparent marks. Show
 * then uses those marks as a ring: it overwrites the slot at next_, steps on, and sets every used
 * mark's opacity by its age.
 */
#include "gameplay/score/HitErrorBar.h"

#include <algorithm>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/storage/Settings.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIFactory.h"

namespace game {
namespace {

constexpr engine::Color kTrack = engine::Color::FromRgb(0x20232B, 0.35f);
constexpr engine::Color kMiddle = engine::Color::FromRgb(0xFFFFFF, 0.9f);
constexpr engine::Color kEarly = engine::Color::FromRgb(0x3FA7FF);
constexpr engine::Color kLate = engine::Color::FromRgb(0xFF8A3D);
// The music line is a quarter of the height up (one tile height above the bottom of four); the bar
// sits clear of it, over the tile being tapped.
constexpr engine::Vector2 kLineAnchor{0.5f, 0.25f};
constexpr float kAboveLine = 60.0f;

}  // namespace

bool HitErrorBar::IsSwitchedOn() {
  return engine::Settings::GetInt(kSettingKey, 0) != 0;
}

void HitErrorBar::SwitchOn(bool on) {
  // The setting is read when a bar is built, so changing it neither adds nor removes one that
  // already exists.
  engine::Settings::SetInt(kSettingKey, on ? 1 : 0);
  if (auto saved = engine::Settings::Save(); !saved)
    engine::Log::Error("HitErrorBar: the settings store could not be saved: " + saved.error);
}

HitErrorBar* HitErrorBar::BuildIfSwitchedOn(engine::Transform* canvas) {
  if (!IsSwitchedOn()) return nullptr;
  auto* root = engine::UIFactory::CreateRect("HitErrorBar", canvas);
  root->Place(kLineAnchor, {0.0f, kAboveLine}, {kHalfWidth * 2.0f, 36.0f});
  auto* bar = root->gameObject()->AddComponent<HitErrorBar>();
  engine::UIFactory::CreateImage("Track", &root->transform(), kTrack)
      ->rectTransform()
      ->Place({0.5f, 0.5f}, {0.0f, 0.0f}, {kHalfWidth * 2.0f, 8.0f});
  engine::UIFactory::CreateImage("Middle", &root->transform(), kMiddle)
      ->rectTransform()
      ->Place({0.5f, 0.5f}, {0.0f, 0.0f}, {4.0f, 36.0f});
  // Marks start fully transparent, so the bar looks empty until Show gives them a colour.
  for (int i = 0; i < kMarks; ++i) {
    engine::Image* mark = engine::UIFactory::CreateImage("Mark" + std::to_string(i), &root->transform(),
                                                         kEarly.WithAlpha(0.0f));
    mark->rectTransform()->Place({0.5f, 0.5f}, {0.0f, 0.0f}, {6.0f, 28.0f});
    bar->marks[static_cast<std::size_t>(i)] = mark;
  }
  return bar;
}

float HitErrorBar::OffsetOf(float errorMs) {
  // An error of 75 ms lands at 150 units, and -400 ms is clamped to -300, the left end.
  return std::clamp(errorMs / kRangeMs, -1.0f, 1.0f) * kHalfWidth;
}

void HitErrorBar::Show(float errorMs) {
  engine::Image* mark = marks[static_cast<std::size_t>(next_)];
  // The slots stay null unless BuildIfSwitchedOn filled them; nothing is counted then.
  if (!mark) return;
  mark->rectTransform()->SetAnchoredPosition({OffsetOf(errorMs), 0.0f});
  // An error of exactly 0 takes the late colour. The whole colour is replaced, which also clears
  // the faded opacity of the slot's previous use.
  mark->color = errorMs < 0.0f ? kEarly : kLate;
  next_ = (next_ + 1) % kMarks;
  shown_ = std::min(shown_ + 1, kMarks);
  // Age 0 is the mark just placed: fully opaque; the oldest of 20 at a fifth.
  for (int age = 0; age < shown_; ++age) {
    // Walks back from the newest slot. Adding kMarks keeps the index from going negative: with
    // next_ at 0, age 0 gives slot 19 and age 19 gives slot 0.
    engine::Image* m = marks[static_cast<std::size_t>((next_ - 1 - age + kMarks) % kMarks)];
    // Opacity falls evenly from 1 at age 0 to 0.2 at age 19.
    m->color = m->color.WithAlpha(1.0f - 0.8f * static_cast<float>(age) / static_cast<float>(kMarks - 1));
  }
}

}  // namespace game
