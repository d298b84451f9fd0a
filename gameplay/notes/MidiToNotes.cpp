#include "gameplay/notes/MidiToNotes.h"

#include <fmt/format.h>

#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "gameplay/notes/JsonNoteModel.h"
#include "platform/core/Log.h"
#include "platform/midi/MidiReader.h"
#include "platform/midi/Utf8.h"

namespace game {

namespace {

template <class T>
MidiToNotes::Result<T> Error(std::string message) {
  return MidiToNotes::Result<T>{std::nullopt, std::move(message)};
}

constexpr float kMicrosecondsPerMinute = 60000000.0f;
constexpr float kMicrosecondsPerSecond = 1000000.0f;
constexpr float kSecondsPerMinute = 60.0f;
constexpr float kMillisecondsPerSecond = 1000.0f;

}  // namespace

MidiToNotes::Result<MidiData> MidiToNotes::Midi2Notes(std::span<const std::uint8_t> data) {
  engine::MidiReadResult read = engine::MidiReader::Read(data);
  if (!read) return Error<MidiData>("MIDI file refused: " + read.error);
  const engine::MidiFile& file = *read.file;

  int denominator = engine::MidiFile::kDefaultDenominatorExponent;
  const auto signatures = file.EventsOfMetaType(engine::MidiFile::kMetaTimeSignature);
  if (!signatures.empty()) {
    const auto bytes = file.Data(*signatures.front());
    if (bytes.size() < 2)
      return Error<MidiData>(fmt::format("a time signature of {} bytes, 4 expected", bytes.size()));
    denominator = bytes[1];
  }

  float bpm = static_cast<float>(engine::MidiFile::kDefaultBpm);
  std::uint32_t microsecondsPerQuarterNote = engine::MidiFile::kDefaultMicrosecondsPerQuarterNote;
  // Only the first tempo counts: one constant tick length serves the whole song.
  const auto tempos = file.EventsOfMetaType(engine::MidiFile::kMetaTempo);
  if (!tempos.empty()) {
    const auto tempo = file.TempoOf(*tempos.front());
    if (!tempo)
      return Error<MidiData>(
          fmt::format("a tempo event of {} bytes, 3 expected", file.Data(*tempos.front()).size()));
    if (*tempo == 0) return Error<MidiData>("a tempo of 0 microseconds per quarter note");
    microsecondsPerQuarterNote = *tempo;
    // The exponent scales the beats (an eighth-note signature counts twice the beats), not the ticks.
    bpm = (kMicrosecondsPerMinute / static_cast<float>(microsecondsPerQuarterNote)) *
          (std::ldexp(1.0f, denominator) * 0.25f);
  }
  engine::Log::Info(fmt::format("midi bpm :: {}", bpm));
  const float roundedBpm = std::nearbyint(bpm);  // halves to the even neighbour
  if (!(roundedBpm <= static_cast<float>(std::numeric_limits<std::int32_t>::max())))
    return Error<MidiData>(fmt::format("a tempo of {} beats per minute is out of range", bpm));

  MidiData midi;
  midi.bpm = static_cast<std::int32_t>(roundedBpm);
  midi.tickDuration = static_cast<float>(microsecondsPerQuarterNote) / kMicrosecondsPerSecond /
                      static_cast<float>(file.ticksPerQuarterNote);
  midi.denominator = denominator;
  midi.deltaTicksPerQuarterNote = file.ticksPerQuarterNote;
  for (std::size_t i = 0; i < file.tracks.size(); ++i) {
    Result<NoteList> notes = Evt2NoteTime(file.tracks[i].events, midi.tickDuration);
    if (!notes) return Error<MidiData>(fmt::format("track {}: {}", i, notes.error));
    TrackData track;
    track.trackName = file.tracks[i].name;
    track.notes = std::move(*notes.value);
    midi.AddTrack(std::move(track));
  }
  return Result<MidiData>{std::move(midi), {}};
}

MidiToNotes::Result<NoteList> MidiToNotes::Evt2NoteTime(std::span<const engine::MidiEvent> midiEvents,
                                                        float tickDuration) {
  struct OpenNote {
    std::int64_t tick;
    std::uint8_t velocity;
  };
  // One stack of open note-ons per key, whatever the channel: the last one opened closes first.
  std::array<std::vector<OpenNote>, 256> open;
  NoteList notes;
  for (const engine::MidiEvent& event : midiEvents) {
    if (event.kind == engine::MidiEventKind::NoteOn) {
      open[event.Key()].push_back(OpenNote{event.tick, event.Velocity()});
      continue;
    }
    if (event.kind != engine::MidiEventKind::NoteOff) continue;
    std::vector<OpenNote>& stack = open[event.Key()];
    if (stack.empty())
      return Error<NoteList>(
          fmt::format("a note-off of key {} at tick {} without a note-on", event.Key(), event.tick));
    const OpenNote on = stack.back();
    stack.pop_back();
    const std::int64_t ticks = event.tick - on.tick;
    if (ticks > std::numeric_limits<std::int32_t>::max())
      return Error<NoteList>(
          fmt::format("a note of key {} lasting {} ticks, too long to count", event.Key(), ticks));
    auto note = std::make_shared<NoteData>();
    note->pitch = event.Key();
    note->timeAppear = static_cast<float>(on.tick) * tickDuration;
    note->duration = ticks > 0 ? static_cast<float>(ticks) * tickDuration : 0.0f;
    note->totalTick = static_cast<std::int32_t>(ticks);
    note->volume = static_cast<float>(on.velocity) / kVelocityForFullVolume;
    notes.push_back(std::move(note));
  }
  return Result<NoteList>{std::move(notes), {}};
}

MidiToNotes::Result<MidiData> MidiToNotes::Json2Notes(std::string_view json) {
  if (json.empty()) return Error<MidiData>("the JSON note file is empty");
  // A byte-order mark or another single leading character is dropped; only one ever is.
  if (json.front() != '{') json.remove_prefix(engine::Utf8::CharLength(json, 0));
  std::string error;
  std::optional<JsonNoteModel> model = JsonNoteModel::Parse(json, error);
  if (!model) return Error<MidiData>(std::move(error));
  engine::Log::Info(fmt::format("json parse notes :: {}", model->notes.size()));
  // Without a tick duration the grouping window and the tile lengths would be 0 or undefined,
  // so the song's own tempo gives it, at the file's 480 ticks per quarter note.
  if (model->BPM <= 0)
    return Error<MidiData>(
        fmt::format("the JSON note file has a \"BPM\" of {}; it must be above 0", model->BPM));

  const float offsetSeconds = static_cast<float>(model->offset) / kMillisecondsPerSecond;
  TrackData track;
  for (const JsonNoteData& source : model->notes) {
    auto note = std::make_shared<NoteData>();
    note->pitch = source.pitch;
    note->timeAppear = source.timeAppear + offsetSeconds;
    note->duration = source.duration;
    note->volume = source.volume;
    note->totalTick = source.totalTick;
    if (source.block > 2) continue;
    if (source.lastSubNoteTimeAppear)
      note->duration = (offsetSeconds + *source.lastSubNoteTimeAppear) - note->timeAppear;
    if (!std::isfinite(note->timeAppear) || !std::isfinite(note->duration))
      return Error<MidiData>(fmt::format("a note at {} s is out of range", source.timeAppear));
    track.AddNote(std::move(note));
  }

  MidiData midi;
  midi.bpm = model->BPM;
  midi.deltaTicksPerQuarterNote = kJsonTicksPerQuarterNote;
  midi.denominator = 2;
  midi.tickDuration =
      kSecondsPerMinute / (static_cast<float>(model->BPM) * static_cast<float>(kJsonTicksPerQuarterNote));
  midi.AddTrack(std::move(track));
  return Result<MidiData>{std::move(midi), {}};
}

MidiToNotes::Result<MidiData> MidiToNotes::ConvertNoteFile(std::span<const std::uint8_t> bytes,
                                                           std::string_view ext) {
  if (ext == ".json")
    return Json2Notes(engine::Utf8::ReplaceInvalid(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())));
  return Midi2Notes(bytes);
}

}  // namespace game
