/*
 * Carries the actions of the tap sounds scene: playing keys, setting the note bus's reverb and
 * leaving. The bus itself holds the preset and the level; the screen keeps no copy. Whatever
 * changes them ends in ShowSettings, which reads them back and brings buttons, slider and label
 * into line.
 */
#include "screens/audiotest/TapSoundsScreen.h"

#include <string>
#include <vector>

#include "gameplay/notes/NoteData.h"
#include "gameplay/notes/NoteGroup.h"
#include "gameplay/sound/NoteBus.h"
#include "gameplay/sound/SoundFontPlayer.h"
#include "platform/audio/AudioMixerGroup.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "screens/audiotest/AudioTestLook.h"
#include "screens/audiotest/PianoKey.h"
#include "screens/audiotest/ValueSlider.h"
#include "session/l10n/Localization.h"
#include "shell/navigation/SceneConstant.h"
#include "shell/navigation/ScreenTransition.h"

namespace game {

using engine::audio::ReverbPreset;

void TapSoundsScreen::OnEnable() {
  engine::ScreenBase::OnEnable();
  if (ScreenTransition* t = ScreenTransition::Instance()) t->HideMenu();
}

// Makes a note group with one note for each of the 88 keys and passes it to the player as if a
// song had been parsed, so that PlayKey has its samples to draw on.
void TapSoundsScreen::Start() {
  // Every key's sample, looked up the way a song's are (the instrument's pack, else the built-in piano).
  NoteGroup all(true);
  for (int key = PianoKey::kLowest; key <= PianoKey::kHighest; ++key) {
    NoteRef note = NoteData::GetNoteNormal(0, 0.0f);
    note->pitch = static_cast<std::uint8_t>(key);
    all.notes->push_back(std::move(note));
  }
  if (player) player->OnNoteParsed({all});
  ShowSettings();
}

void TapSoundsScreen::ChoosePreset(ReverbPreset preset) {
  const auto& bus = NoteBus::Group();
  // None has no level of its own to apply, so the current one is passed back unchanged and is
  // still there when another preset is chosen.
  const float level =
      preset == ReverbPreset::None ? bus->reverbMix() : engine::audio::Reverb::ShapeOf(preset).mix;
  bus->SetReverb(preset, level);
  ShowSettings();
}

void TapSoundsScreen::SetMix(float level) {
  const auto& bus = NoteBus::Group();
  // SetReverb takes both values together, so the current preset is handed back with the new level.
  bus->SetReverb(bus->reverbPreset(), level);
  ShowSettings();
}

void TapSoundsScreen::ShowSettings() {
  const auto& bus = NoteBus::Group();
  for (std::size_t i = 0; i < kPresets.size(); ++i)
    AudioTestLook::ShowChosen(presetButtons[i], kPresets[i] == bus->reverbPreset());
  // Setting the value with notification would call SetMix, which calls this method again.
  if (mix) mix->SetValueWithoutNotify(bus->reverbMix());
  // The added 0.5 rounds to the nearest percent, as the cast cuts off the fraction: 0.376 gives
  // 38.1 and shows 38.
  if (mixLabel)
    mixLabel->SetText(
        Localization::Format("846", "Wet/dry {0} %", static_cast<int>(bus->reverbMix() * 100.0f + 0.5f)));
}

void TapSoundsScreen::PlayKey(int key) {
  if (player) player->PlaySound(key, 0.0f, kKeyVolume, 0.0f);
}

void TapSoundsScreen::Back() {
  if (ScreenTransition* t = ScreenTransition::Instance())
    t->TryBackToPrevOrNextScene(SceneConstant::Songlist, false);
}

void TapSoundsScreen::OnKeyBack() {
  engine::ScreenBase::OnKeyBack();
  Back();
}

}  // namespace game
