/*
 * Loads the tap-sounds scene and checks that its keyboard is complete and audible and that its
 * reverb controls reach the note bus. Audio is opened with External output, so sound moves on only
 * when a test calls Render. Buttons are pressed through their onClick event and keys through their
 * pointer handler. The note bus is shared by the tests, which is why TearDown puts its reverb
 * back.
 */
#include <gtest/gtest.h>

#include <vector>

#include "gameplay/sound/NoteBus.h"
#include "gameplay/sound/SoundFontPlayer.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/AudioMixerGroup.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/input/PointerEvents.h"
#include "platform/storage/Resources.h"
#include "platform/ui/Button.h"
#include "screens/audiotest/AudioTestScenes.h"
#include "screens/audiotest/PianoKey.h"
#include "screens/audiotest/TapSoundsScreen.h"
#include "screens/audiotest/ValueSlider.h"
#include "shell/navigation/SceneConstant.h"

namespace game {
namespace {

using engine::audio::ReverbPreset;

// The scene built in a bare engine (no session: the built-in piano), its buttons pressed in code.
class TapSoundsScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    ASSERT_TRUE(engine::AudioEngine::Open({engine::AudioOutput::External}));
    // The source directory is a string literal joined at compile time, so the assets are found
    // whatever the working directory is.
    engine::Resources::SetRoot(LANESONG_SOURCE_DIR "/assets");
    AudioTestScenes::Register();
    ASSERT_TRUE(engine::SceneManager::LoadSceneImmediate(SceneConstant::TapSoundsTest));
    engine::Engine::Step(1.0 / 60.0);
    screen = engine::GameObject::Find("TapSounds")->GetComponent<TapSoundsScreen>();
    ASSERT_NE(screen, nullptr);
  }
  void TearDown() override {
    NoteBus::Group()->SetReverb(ReverbPreset::None, 0.0f);  // the bus outlives the scene
    engine::Engine::Reset();
    engine::AudioEngine::Close();
  }
  // Invokes the handler directly; hit testing and input take no part, so a covered button would
  // still respond.
  static void Click(const char* path) {
    auto* button = engine::GameObject::Find(path)->GetComponent<engine::Button>();
    ASSERT_NE(button, nullptr) << path;
    button->onClick.Invoke();
  }
  // Renders 48000 / 256 = 187 blocks, a little under a second at 48 kHz, and returns the largest
  // absolute sample of both channels. The audio moves on by that much, so a second call hears what
  // comes after.
  static float LoudestOfNextSecond() {
    std::vector<float> stereo(256 * 2);
    float peak = 0.0f;
    for (int i = 0; i < 48000 / 256; ++i) {
      engine::AudioEngine::Render(stereo.data(), 256);
      for (float v : stereo) peak = std::max(peak, std::abs(v));
    }
    return peak;
  }

  TapSoundsScreen* screen = nullptr;
};

TEST_F(TapSoundsScreenTest, EveryKeyOfThePianoIsThereAndSoundsOnItsPress) {
  int keys = 0, black = 0;
  for (int key = PianoKey::kLowest; key <= PianoKey::kHighest; ++key) {
    engine::GameObject* object =
        engine::GameObject::Find("TapSounds/Keyboard/Content/Key" + std::to_string(key));
    ASSERT_NE(object, nullptr) << key;
    ++keys;
    black += PianoKey::IsBlack(key) ? 1 : 0;
  }
  EXPECT_EQ(keys, 88);
  EXPECT_EQ(black, 36);
  ASSERT_EQ(screen->player->dic_clip.size(), 88u);
  for (int key : {PianoKey::kLowest, 60, PianoKey::kHighest})
    EXPECT_NE(screen->player->dic_clip[key], nullptr) << key;

  engine::PointerEventData press;
  engine::GameObject::Find("TapSounds/Keyboard/Content/Key60")
      ->GetComponent<PianoKey>()
      ->OnPointerDown(press);
  EXPECT_GT(LoudestOfNextSecond(), 0.05f);
  // Relies on the render above: the group can only measure sound that has already passed through
  // it.
  EXPECT_GT(NoteBus::Group()->TakeLevel().peak, 0.05f) << "the meter does not see the note bus";
}

TEST_F(TapSoundsScreenTest, PresetsAndTheWetDryRowSetTheNoteBus) {
  const auto& bus = NoteBus::Group();
  // Holds in any test order because TearDown clears the shared bus.
  EXPECT_EQ(bus->reverbPreset(), ReverbPreset::None);
  Click("TapSounds/Presets/hall");
  EXPECT_EQ(bus->reverbPreset(), ReverbPreset::Hall);
  EXPECT_FLOAT_EQ(bus->reverbMix(), engine::audio::Reverb::ShapeOf(ReverbPreset::Hall).mix);
  EXPECT_FLOAT_EQ(screen->mix->value(), bus->reverbMix());
  Click("TapSounds/Mix/Up");
  // One press of Up adds 0.05 to the preset's own mix.
  EXPECT_NEAR(bus->reverbMix(), engine::audio::Reverb::ShapeOf(ReverbPreset::Hall).mix + 0.05f, 1e-6f);
  // Thirty presses would add 1.5, more than the whole range, so the top is reached whatever mix
  // the hall started with.
  for (int i = 0; i < 30; ++i) Click("TapSounds/Mix/Up");
  EXPECT_FLOAT_EQ(bus->reverbMix(), 1.0f);  // held at the end
  // "none" turns the reverb off and leaves the level for the next preset as it was.
  Click("TapSounds/Presets/none");
  EXPECT_EQ(bus->reverbPreset(), ReverbPreset::None);
  EXPECT_FLOAT_EQ(bus->reverbMix(), 1.0f);
  Click("TapSounds/Presets/room");
  // Choosing a preset brings in its own mix again and replaces the 1.0 left from before.
  EXPECT_FLOAT_EQ(bus->reverbMix(), engine::audio::Reverb::ShapeOf(ReverbPreset::Room).mix);
}

}  // namespace
}  // namespace game
