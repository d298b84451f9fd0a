#include "gameplay/sound/SoundFontPlayer.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "gameplay/GamePlayCtrl.h"
#include "gameplay/notes/NoteGroup.h"
#include "gameplay/sound/NoteBus.h"
#include "gameplay/tiles/TileData.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/RandomSource.h"
#include "platform/storage/Resources.h"
#include "songs/samples/InstrumentSamples.h"

namespace game {
namespace {

// A delay this short is "now": 1 ms is 48 frames at 48 kHz, about a fifth of a 256-frame buffer.
constexpr float kImmediate = 0.001f;
// A note sounding for less than this is not taken for a new one while an older one can be.
constexpr float kUnstealableSeconds = 0.1f;

engine::AudioClipPtr LoadBuiltInPiano(int key) {
  const std::string name = "Piano/" + std::to_string(key);
  auto bytes = engine::Resources::LoadBytes(name);
  if (!bytes) return nullptr;  // no built-in sample: the key stays silent
  engine::AudioClipResult result = engine::AudioClip::Decode(*bytes, name);
  if (!result) engine::Log::Error("audio: " + result.error);
  return result.clip;
}

// A resources folder without its Piano/ samples plays every tap silently: say which keys, each
// once in a run, so the log is not flooded song after song.
void ReportMissing(std::vector<int> keys) {
  static std::set<int> reported;
  std::sort(keys.begin(), keys.end());
  std::string list;
  for (int key : keys)
    if (reported.insert(key).second) list += (list.empty() ? "" : ", ") + std::to_string(key);
  if (!list.empty()) engine::Log::Warning("audio: no piano sample for keys " + list + "; they play silently");
}

}  // namespace

void SoundFontPlayer::Awake() {
  // The voices: plain sources that neither play on creation nor loop.
  for (int i = 0; i < maxPool; ++i) {
    engine::GameObject* voice = engine::GameObject::Create(std::to_string(i), &transform());
    voice->transform().localPosition = {0.0f, 0.0f, 0.0f};
    voice->transform().localScale = {1.0f, 1.0f, 1.0f};
    aus.push_back(voice->AddComponent<engine::AudioSource>());
    aus.back()->SetOutputAudioMixerGroup(NoteBus::Group());
  }
  tapped_ = TileData::OnTileTapped.Subscribe(this, [this](TileData* tile) { OnTileTapped(tile); });
  parsed_ = GamePlayCtrl::OnNoteParsed.Subscribe(
      this, [this](const std::vector<NoteGroup>& g) { OnNoteParsed(g); });
}

void SoundFontPlayer::OnDestroy() {
  tapped_.Reset();
  parsed_.Reset();
}

void SoundFontPlayer::OnNoteParsed(const std::vector<NoteGroup>& groupNotes) {
  dic_clip.clear();
  std::vector<int> missing;
  const InstrumentSamples* pack = InstrumentSamples::current;
  const bool usePack = pack && pack->SoundFontCount() > 0;
  for (const NoteGroup& group : groupNotes) {
    if (!group.notes) continue;
    for (const NoteRef& note : *group.notes) {
      const int key = note->pitch;
      if (dic_clip.contains(key)) continue;
      engine::AudioClipPtr clip = usePack ? pack->GetSoundFont(key) : nullptr;
      if (!clip) clip = LoadBuiltInPiano(key);
      if (!clip) missing.push_back(key);
      dic_clip[key] = std::move(clip);
    }
  }
  ReportMissing(missing);
  engine::Log::Info("soundfont length : " + std::to_string(dic_clip.size()));
}

void SoundFontPlayer::OnTileTapped(TileData* tile) {
  if (!tile || !tile->noteData || !tile->noteData->notes || tile->noteData->notes->empty()) return;
  const NoteGroup& group = *tile->noteData;
  const float speed = LapSpeed();
  for (const NoteRef& note : *group.notes) {
    const float distance = std::abs(note->timeAppear - group.timeAppearGroup);
    PlaySound(note->pitch, distance, note->volume, distance / speed);
  }
}

void SoundFontPlayer::PlaySound(int pitch, float /*duration*/, float volume, float timeDelay) {
  const auto entry = dic_clip.find(pitch);
  if (entry == dic_clip.end() || !entry->second) return;
  engine::AudioSource* voice = TakeVoice();
  if (!voice) return;
  if (voice->isPlaying()) voice->Stop();
  voice->SetVolume(volume);
  voice->SetClip(entry->second);
  voice->SetPitch(LapSpeed());
  if (timeDelay <= kImmediate) {
    voice->Play();
  } else {
    voice->PlayDelayed(timeDelay);
  }
}

engine::AudioSource* SoundFontPlayer::TakeVoice() {
  if (aus.empty()) return nullptr;
  for (engine::AudioSource* voice : aus)
    if (!voice->isPlaying()) return voice;
  // All busy: cut a random one among those heard for a while. A note scheduled for later in its tap
  // or only just begun would otherwise be lost before anyone heard it.
  std::vector<engine::AudioSource*> heard;
  engine::AudioSource* furthest = aus.front();
  for (engine::AudioSource* voice : aus) {
    if (SecondsHeard(*voice) >= kUnstealableSeconds) heard.push_back(voice);
    if (SecondsHeard(*voice) > SecondsHeard(*furthest)) furthest = voice;
  }
  if (heard.empty()) return furthest;
  return heard[static_cast<std::size_t>(engine::RandomSource::Range(0, static_cast<int>(heard.size())))];
}

float SoundFontPlayer::SecondsHeard(const engine::AudioSource& voice) {
  // The clip runs at the voice's pitch: that many clip seconds a second; 0 until the note starts.
  return voice.pitch() > 0.0f ? static_cast<float>(voice.time()) / voice.pitch() : 0.0f;
}

float SoundFontPlayer::LapSpeed() {
  return GamePlayCtrl::instance ? GamePlayCtrl::instance->speedAddToLoop : 1.0f;
}

}  // namespace game
