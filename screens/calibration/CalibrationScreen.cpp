/*
 * Runs the two passes as a small state machine: Idle, Audio, Visual and back to Idle. BeginPass
 * puts a fresh CalibrationPass on the game clock, and clicks, tiles and taps all take their timing
 * from it. Update drives sound and tiles each frame, while Tap feeds the pass and calls FinishPass
 * once it is done. The offsets are kept in offsets_ and written out on every change.
 */
#include "screens/calibration/CalibrationScreen.h"

#include <fmt/format.h>

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/RunReport.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/storage/Settings.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "screens/calibration/CalibrationLayout.h"
#include "screens/calibration/CalibrationOffer.h"
#include "session/l10n/Localization.h"
#include "session/soundfx/SoundFx.h"
#include "shell/navigation/SceneConstant.h"
#include "shell/navigation/ScreenTransition.h"

namespace game {
namespace {

// Only a positive number needs its sign added; zero stays plain and a negative one brings its own.
std::string Signed(int ms) {
  return ms > 0 ? fmt::format("+{}", ms) : fmt::format("{}", ms);
}

}  // namespace

void CalibrationScreen::Register() {
  engine::SceneManager::RegisterScene(kSceneName, [](engine::Scene&) { CalibrationLayout::Build(); });
}

void CalibrationScreen::OnEnable() {
  engine::ScreenBase::OnEnable();
  // The menu's music would hide the click and pull the taps off the beat.
  if (SoundFx* fx = SoundFx::instance) fx->StopBGSong();
  offsets_ = TimingOffsets::Read();
  phase_ = Phase::Idle;
  if (instruction && CalibrationOffer::IsShowing())
    instruction->SetText(std::string(Localization::Get(
        "769", "Set the game to your sound and screen once: Start and tap along, or Back")));
  ShowOffsets();
  ShowCounter();
  // The phase is Idle here, so this hides every tile.
  MoveTiles(engine::Time::time);
}

void CalibrationScreen::StartPasses() {
  BeginPass(Phase::Audio);
}

void CalibrationScreen::BeginPass(Phase phase) {
  phase_ = phase;
  // The lead-in is 1.2 s. Taps are refused until 0.3 s before the first beat, so those in the
  // first 0.9 s do not count.
  pass_ = CalibrationPass(engine::Time::time + kLeadInSeconds);
  // Beats count from 0. A value left over from an earlier pass, say 15, would mute beats 0 to 15
  // of this one.
  clickedBeat_ = -1;
  if (instruction)
    instruction->SetText(
        phase == Phase::Audio
            ? std::string(Localization::Get("759", "Tap along with the click and the tile, 16 times"))
            : std::string(Localization::Get("760", "Now without sound: tap as the tile reaches the line")));
  ShowCounter();
}

void CalibrationScreen::Tap() {
  if (phase_ == Phase::Idle) return;
  // A refused tap returns none and leaves the counter alone.
  if (!pass_.Tap(engine::Time::time)) return;
  ShowCounter();
  if (pass_.Done()) FinishPass(*pass_.ResultMs());
}

void CalibrationScreen::FinishPass(int resultMs) {
  const Phase finished = phase_;
  if (finished == Phase::Audio) {
    // The unclamped mean is kept apart from the stored offset, so neither clamping nor the -1/+1
    // buttons shift the base of the second pass. Means of 80 and then 110 give a visual offset of
    // 30 before clamping.
    audioMeasuredMs_ = resultMs;
    offsets_.audioMs = TimingOffsets::Clamp(resultMs);
  } else {
    offsets_.visualMs = TimingOffsets::Clamp(resultMs - audioMeasuredMs_);
  }
  Store();
  ShowOffsets();
  // Reports the raw mean beside the clamped offsets, so a figure that was cut can be recognised.
  engine::RunReport::Append("calibration", {{"t", engine::Time::time},
                                            {"pass", finished == Phase::Audio ? "audio" : "visual"},
                                            {"meanMs", resultMs},
                                            {"audioMs", offsets_.audioMs},
                                            {"visualMs", offsets_.visualMs}});
  if (finished == Phase::Audio) {
    // The second pass starts at once with its own lead-in; returning here keeps the phase from
    // falling back to Idle.
    BeginPass(Phase::Visual);
    return;
  }
  phase_ = Phase::Idle;
  if (instruction)
    instruction->SetText(std::string(Localization::Get("767", "Done: both offsets are saved")));
  ShowCounter();
}

void CalibrationScreen::AdjustAudio(int ms) {
  // Works in any phase, but an audio pass that ends later overwrites the adjustment.
  offsets_.audioMs = TimingOffsets::Clamp(offsets_.audioMs + ms);
  Store();
  ShowOffsets();
}

void CalibrationScreen::AdjustVisual(int ms) {
  offsets_.visualMs = TimingOffsets::Clamp(offsets_.visualMs + ms);
  Store();
  ShowOffsets();
}

void CalibrationScreen::ResetOffsets() {
  offsets_ = {};
  Store();
  ShowOffsets();
}

void CalibrationScreen::Store() {
  TimingOffsets::Write(offsets_);
  // A failed save is only logged; offsets_ keeps the new values for this screen.
  if (auto saved = engine::Settings::Save(); !saved)
    engine::Log::Error("CalibrationScreen: the settings store could not be saved: " + saved.error);
}

void CalibrationScreen::ShowOffsets() {
  if (audioText)
    audioText->SetText(Localization::Format("762", "Audio offset: {0} ms", Signed(offsets_.audioMs)));
  if (visualText)
    visualText->SetText(Localization::Format("763", "Visual offset: {0} ms", Signed(offsets_.visualMs)));
}

void CalibrationScreen::ShowCounter() {
  if (!counter) return;
  counter->gameObject()->SetActive(phase_ != Phase::Idle);
  // Shows the tap being waited for. After the 16th this would read 17, but FinishPass resets or
  // hides the counter within the same call.
  counter->SetText(Localization::Format("761", "Tap {0} of {1}", pass_.Taps() + 1, CalibrationPass::kTaps));
}

void CalibrationScreen::Update() {
  const double now = engine::Time::time;
  // Beats have no upper end: clicks and tiles go on past the 16th beat until 16 taps have been
  // taken.
  if (phase_ == Phase::Audio) ScheduleClick(now);
  MoveTiles(now);
}

void CalibrationScreen::ScheduleClick(double now) {
  if (!click) return;
  const int beat = pass_.NextBeat(now);
  // NextBeat names the same beat for many frames, so clickedBeat_ makes sure it is handed over
  // once. The remaining time goes along as the delay: a frame 0.08 s early asks for 0.08 s, which
  // puts the click on the beat, not on a frame.
  if (beat <= clickedBeat_ || pass_.BeatTime(beat) - now > kClickLeadSeconds) return;
  click->PlayDelayed(pass_.BeatTime(beat) - now);
  clickedBeat_ = beat;
}

void CalibrationScreen::MoveTiles(double now) {
  if (!lane) return;
  const float laneHeight = lane->size().y;
  // The beats whose tiles may be in the lane: one just past the line, and the next ones coming down.
  const int first = pass_.NextBeat(now - kLineFromBottom / kTileSpeed);
  // In a 900 high lane a tile is visible from 1.07 s before its beat to 0.21 s after. With beats
  // 0.6 s apart, at most three fit, so a slower fall or a quicker beat needs more tiles.
  for (int i = 0; i < kTiles; ++i) {
    engine::RectTransform* tile = tiles[static_cast<std::size_t>(i)];
    if (!tile) continue;
    const int beat = first + i;
    // Half a second before its beat a tile is at 150 + 350 = 500; on the beat it is at 150, the
    // line's height.
    const float bottom = kLineFromBottom + static_cast<float>(pass_.BeatTime(beat) - now) * kTileSpeed;
    const bool shown = phase_ != Phase::Idle && bottom >= 0.0f && bottom < laneHeight;
    tile->gameObject()->SetActive(shown);
    if (shown) tile->SetAnchoredPosition({0.0f, bottom});
  }
}

void CalibrationScreen::GoHome() {
  // Going Idle first stops clicks and taps while the screen changes.
  phase_ = Phase::Idle;
  if (ScreenTransition* t = ScreenTransition::Instance()) t->ChangeScreen(SceneConstant::Songlist, false);
}

void CalibrationScreen::OnKeyBack() {
  engine::ScreenBase::OnKeyBack();
  GoHome();
}

}  // namespace game
