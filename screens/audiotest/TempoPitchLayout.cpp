/*
 * Builds the tempo and pitch scene and fills in the fields TempoPitchScreen works with. The track
 * rows come first, and their number decides how far down everything after them sits. Once sliders
 * and labels exist, Apply writes the first readings and Choose starts the first track. Those two
 * calls need the screen's Awake to have run, since it creates the audio source and the mixer
 * group.
 */
#include "screens/audiotest/TempoPitchLayout.h"

#include <algorithm>
#include <string>

#include "data/records/SongDataModel.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"
#include "screens/audiotest/AudioTestLook.h"
#include "screens/audiotest/TempoPitchScreen.h"
#include "screens/audiotest/ValueSlider.h"
#include "session/l10n/LocalizedText.h"
#include "shell/look/MenuStyle.h"
#include "shell/navigation/SceneConstant.h"

namespace game {
namespace {

using L = AudioTestLook;
using S = MenuStyle;

constexpr float kTracksTop = 300.0f;
constexpr float kTrackRow = 100.0f;
constexpr float kTrackGap = 16.0f;
constexpr float kSliderStep = 0.01f;
constexpr float kButtonStep = 0.05f;  // ten presses from 1.0 to 1.5

}  // namespace

void TempoPitchLayout::Build() {
  const AudioTestFrame frame = L::Frame(SceneConstant::TempoPitchTest, "Tempo and pitch", "849");
  engine::Transform* root = &frame.canvas->transform();
  auto* screen = frame.canvas->AddComponent<TempoPitchScreen>();
  frame.back->onClick.AddListener([screen] { screen->Back(); });

  L::Caption(root, "TracksTitle", "Backing track", "850", {L::kMargin, 220.0f});
  engine::RectTransform* tracks = engine::UIFactory::CreateRect("Tracks", root);
  // The box has room for four rows, 4 * 116 = 464 units; the rows themselves are placed by `top`,
  // not by this height.
  S::At(tracks, {0.0f, kTracksTop}, {1080.0f, 4 * (kTrackRow + kTrackGap)});
  screen->songs = TempoPitchScreen::BuiltInTracks();
  float top = 0.0f;
  // The index links a row to its song: the click passes it to Choose, and songButtons is filled in
  // the order of songs so that the chosen row can be marked.
  for (std::size_t i = 0; i < screen->songs.size(); ++i) {
    const SongDataModel& song = *screen->songs[i];
    engine::Button* row = L::Pill(&tracks->transform(), std::to_string(song.id), song.songName.value_or(""),
                                  nullptr, {L::kMargin, top}, {L::kWidth, kTrackRow});
    TextFromData::Mark(row->gameObject()->GetComponentInChildren<engine::Text>());
    row->onClick.AddListener([screen, i] { screen->Choose(i); });
    screen->songButtons.push_back(row);
    top += kTrackRow + kTrackGap;
  }
  // Everything further down hangs from this line. Four tracks give 300 + 464 + 20 = 784. With no
  // tracks, one row's height is still kept, giving 420, so the "No built-in backing track" text
  // has its place.
  const float below = kTracksTop + std::max(top, kTrackRow) + 20.0f;
  screen->trackStatus =
      TextFromData::Mark(L::Caption(root, "TrackStatus", "", nullptr, {L::kMargin, below}, 40.0f));
  if (screen->songs.empty())
    L::Caption(root, "NoTracks", "No built-in backing track", "854", {L::kMargin, kTracksTop}, 40.0f);

  screen->tempoLabel =
      TextFromData::Mark(L::Caption(root, "TempoText", "", nullptr, {L::kMargin, below + 110.0f}));
  screen->tempo = L::SliderRow(root, "Tempo", below + 190.0f, TempoPitchScreen::kLowest,
                               TempoPitchScreen::kHighest, kSliderStep, kButtonStep);
  screen->pitchLabel =
      TextFromData::Mark(L::Caption(root, "PitchText", "", nullptr, {L::kMargin, below + 330.0f}));
  screen->pitch = L::SliderRow(root, "Pitch", below + 410.0f, TempoPitchScreen::kLowest,
                               TempoPitchScreen::kHighest, kSliderStep, kButtonStep);
  for (ValueSlider* slider : {screen->tempo, screen->pitch}) {
    // Set before the callback is attached and without notifying, so both sliders are at 1.0 when
    // Apply first runs.
    slider->SetValueWithoutNotify(1.0f);
    // The new value is ignored because Apply reads both sliders: the shifter's setting depends on
    // the two together.
    slider->onValueChanged = [screen](float) { screen->Apply(); };
  }
  screen->costLabel =
      TextFromData::Mark(L::Caption(root, "Cost", "", nullptr, {L::kMargin, below + 560.0f}, 40.0f));
  // Gives the labels their text even when there is no track to choose.
  screen->Apply();
  if (!screen->songs.empty()) screen->Choose(0);
}

}  // namespace game
