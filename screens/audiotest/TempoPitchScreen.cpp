/*
 * Loads a chosen backing track and loops it with tempo and pitch set apart. Choose starts the
 * request, its callback leads to Play, and Play applies the sliders before the sound starts. Apply
 * also runs on every slider change, splitting the two settings between the source's rate and the
 * group's pitch shifter. Separately, Update polls the shifter's load for the cost readout.
 */
#include "screens/audiotest/TempoPitchScreen.h"

#include <algorithm>
#include <cstdio>

#include "data/records/SongDataModel.h"
#include "gameplay/sound/AudioPlayer.h"
#include "platform/audio/AudioMixerGroup.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Time.h"
#include "platform/ui/Text.h"
#include "screens/audiotest/AudioTestLook.h"
#include "screens/audiotest/ValueSlider.h"
#include "session/l10n/Localization.h"
#include "session/services/GameServices.h"
#include "shell/navigation/SceneConstant.h"
#include "shell/navigation/ScreenTransition.h"
#include "songs/download/WebRequest.h"

namespace game {
namespace {

// Formats with a given number of decimals: 0.8 with 3 digits gives "0.800".
std::string Fixed(float v, int digits) {
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", digits, static_cast<double>(v));
  return text;
}

}  // namespace

// Keeps songs that name a song file and whose mp3 has a source other than "server". The pointers
// lead into the catalogue, so its songs must stay in place while the screen uses them. Without
// GameServices the list is empty.
std::vector<const SongDataModel*> TempoPitchScreen::BuiltInTracks() {
  std::vector<const SongDataModel*> found;
  if (!GameServices::instance) return found;
  for (const SongDataModel& song : GameServices::instance->catalogue.songs) {
    if (!song.urlSongFile || song.urlSongFile->empty()) continue;
    const std::string file = WebRequest::CombineFileSong(WebRequest::CacheKey(song), "mp3");
    if (std::string_view(WebRequest::SourceOf(file)) != "server") found.push_back(&song);
  }
  return found;
}

// Creates the track and its own mixer group; Apply and Update use both without a check, so this
// must come before them.
void TempoPitchScreen::Awake() {
  group_ = engine::AudioMixerGroup::CreatePitchShift("TempoPitch", AudioPlayer::kPitchParameter);
  track = engine::GameObject::Create("Track", &transform())->AddComponent<engine::AudioSource>();
  track->SetOutputAudioMixerGroup(group_);
  track->SetLoop(true);
}

void TempoPitchScreen::OnEnable() {
  engine::ScreenBase::OnEnable();
  if (ScreenTransition* t = ScreenTransition::Instance()) t->HideMenu();
}

void TempoPitchScreen::Choose(std::size_t index) {
  if (index >= songs.size() || !WebRequest::instance) return;
  // Set before the request so that Play, whenever it is called, can compare against the latest
  // choice.
  chosen_ = index;
  ShowChosen();
  track->Stop();
  if (trackStatus) trackStatus->SetText(std::string(Localization::Get("503", "Loading…")));
  // The load may end after the screen is gone; the callback tests this reference before it touches
  // the screen.
  engine::Ref<TempoPitchScreen> self(this);
  WebRequest::instance->OnRequestSongMp3(
      songs[index], nullptr,
      [self, index](const std::shared_ptr<WebRequest::RequestResult>& result) {
        // A missing result is passed on as a null clip, which Play reports as a failed load.
        if (self) self->Play(index, result ? result->audioClip : nullptr);
      },
      "");
}

void TempoPitchScreen::Play(std::size_t index, engine::AudioClipPtr clip) {
  if (index != chosen_) return;  // another track was chosen while this one loaded
  // Choose has already stopped the previous track, so after a failure there is silence and the
  // message.
  if (!clip) {
    engine::Log::Error("tempo and pitch: the backing track of \"" + songs[index]->songName.value_or("") +
                       "\" did not load");
    if (trackStatus) trackStatus->SetText(std::string(Localization::Get("856", "The track did not load")));
    return;
  }
  if (trackStatus)
    trackStatus->SetText(songs[index]->songName.value_or("") + " — " + songs[index]->author.value_or(""));
  track->SetClip(std::move(clip));
  // Comes before Play so that the first buffer already has the sliders' rate and pitch.
  Apply();
  track->Play();
}

void TempoPitchScreen::Apply() {
  const float t = tempo ? tempo->value() : 1.0f, p = pitch ? pitch->value() : 1.0f;
  // The rate moves tempo and pitch together; the shifter takes the pitch back to where it is asked.
  track->SetPitch(t);
  // At tempo 1.25 and pitch 1.0 the source alone would sound 1.25 times too high, so the shifter
  // gets 0.8. Equal settings give 1, no shift. With both sliders built for 0.5 to 2.0, the ratio
  // runs from 0.25 to 4.
  group_->SetFloat(AudioPlayer::kPitchParameter, p / t);
  if (tempoLabel) tempoLabel->SetText(Localization::Format("851", "Tempo ×{0}", Fixed(t, 2)));
  if (pitchLabel)
    pitchLabel->SetText(
        Localization::Format("852", "Pitch ×{0} (MyPitch {1})", Fixed(p, 2), Fixed(p / t, 3)));
}

// chosen_ starts as the largest size_t, which matches no row, so nothing is marked before the
// first choice.
void TempoPitchScreen::ShowChosen() {
  for (std::size_t i = 0; i < songButtons.size(); ++i)
    AudioTestLook::ShowChosen(songButtons[i], i == chosen_);
}

// Gathers the highest load over a window of kReadoutSeconds, then publishes it and starts anew.
// The published value stands through the next window, which keeps the number readable.
void TempoPitchScreen::Update() {
  const float load = group_->ShifterLoad();
  highest_ = std::max(highest_, load);
  highestSince_ += engine::Time::unscaledDeltaTime;
  if (highestSince_ >= kReadoutSeconds) {
    shownHighest_ = highest_;
    highest_ = 0.0f;
    highestSince_ = 0.0f;
  }
  // Load is a fraction, so 0.0123 shows as 1.23. Taking the larger of the two lets a new high show
  // at once instead of at the window's end.
  if (costLabel)
    costLabel->SetText(Localization::Format("853", "Stretch: {0} % of each buffer (highest {1} %)",
                                            Fixed(load * 100.0f, 2),
                                            Fixed(std::max(shownHighest_, load) * 100.0f, 2)));
}

void TempoPitchScreen::Back() {
  if (ScreenTransition* t = ScreenTransition::Instance())
    t->TryBackToPrevOrNextScene(SceneConstant::Songlist, false);
}

void TempoPitchScreen::OnKeyBack() {
  engine::ScreenBase::OnKeyBack();
  Back();
}

}  // namespace game
