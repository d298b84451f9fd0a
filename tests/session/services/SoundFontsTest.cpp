/*
 * Checks that GameServices registers itself as the current InstrumentSamples, finds the clip for a
 * key, and gives up clips and registration again.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "session/services/GameServices.h"
#include "songs/samples/InstrumentSamples.h"

namespace game {
namespace {

TEST(SoundFontsTest, KeysFindTheirOwnIndexAndTheServicesInstallThemselves) {
  engine::Engine::Reset();
  auto* services = engine::GameObject::Create("GameServices")->AddComponent<GameServices>();
  EXPECT_EQ(InstrumentSamples::current, services);
  const float silence[4] = {};
  std::vector<engine::AudioClipPtr> clips;
  // Key 21 is index 0, so a key's clip lies at key - 21. Key 60 gets an empty clip at index 39,
  // which must stay silent without shifting key 61.
  for (int key = 21; key <= 108; ++key)
    clips.push_back(key == 60 ? nullptr
                              : engine::AudioClip::FromSamples(std::to_string(key), 48000, 1, silence));
  services->UpdateSoundFont(clips);
  const struct {
    int key;
    const char* expected;  // the clip's name, or "" for none
  } cases[] = {{20, ""}, {21, "21"}, {59, "59"}, {60, ""}, {61, "61"}, {108, "108"}, {109, ""}, {255, ""}};
  for (const auto& c : cases) {
    const engine::AudioClipPtr clip = services->GetSoundFont(c.key);
    EXPECT_EQ(clip ? clip->name() : "", c.expected) << c.key;
  }
  // Ten clips cover keys 21 to 30, which makes 31 the first key without one.
  services->UpdateSoundFont({clips.begin(), clips.begin() + 10});  // a shorter list: later keys have none
  EXPECT_FALSE(services->GetSoundFont(31));
  EXPECT_TRUE(services->GetSoundFont(30));
  services->ClearSoundFonts();
  EXPECT_EQ(services->SoundFontCount(), 0);
  // Destroying the component must also clear the static pointer, which would otherwise point at a
  // dead object.
  engine::Engine::Reset();
  EXPECT_EQ(InstrumentSamples::current, nullptr);
}

}  // namespace
}  // namespace game
