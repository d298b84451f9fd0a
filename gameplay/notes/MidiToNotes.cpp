#include "gameplay/notes/MidiToNotes.h"

#include <fmt/format.h>
#include <sys/mman.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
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

namespace {

// The first time signature and the first tempo of the file (tracks in file order), found without
// reading further than needed: in most files both are among the first events.
class FigureFinder {
 public:
  std::optional<std::vector<std::uint8_t>> signature, tempo;
  int ticksPerQuarterNote = 0;

  void Header(int, int division, int) { ticksPerQuarterNote = division; }
  void BeginTrack(int, std::span<const std::uint8_t>) {}
  void EndTrack(const std::string&) {}
  bool Event(const engine::MidiEvent& event, std::span<const std::uint8_t> data) {
    if (event.IsMeta(engine::MidiFile::kMetaTimeSignature) && !signature)
      signature.emplace(data.begin(), data.end());
    if (event.IsMeta(engine::MidiFile::kMetaTempo) && !tempo) tempo.emplace(data.begin(), data.end());
    return !(signature && tempo);
  }
};

// A large array filled from the start is faster in 2 MiB pages: a song of a million notes would
// otherwise take a page fault every 340 notes, a fifth of the conversion. Below 16 MiB the faults
// cost a few milliseconds and the last, partly filled large page a larger share of the memory, so
// small arrays keep small pages. Only a hint.
void AdviseLargePages(void* data, std::size_t bytes) {
#ifdef MADV_HUGEPAGE
  constexpr std::size_t kWorthIt = 16u << 20;
  if (bytes < kWorthIt) return;
  constexpr std::uintptr_t kLargePage = 2u << 20;
  const auto address = reinterpret_cast<std::uintptr_t>(data);
  const std::uintptr_t skip = (kLargePage - address % kLargePage) % kLargePage;
  if (bytes <= skip) return;
  const std::uintptr_t whole = (bytes - skip) / kLargePage * kLargePage;
  if (whole > 0) ::madvise(static_cast<std::byte*>(data) + skip, whole, MADV_HUGEPAGE);
#else
  (void)data, (void)bytes;
#endif
}

// Pairs note-ons and note-offs into notes as the events go by. The first fault is kept and ends
// the collecting, but not the scan: a fault in the file's structure further on is the one to tell.
class NoteCollector {
 public:
  NoteCollector(MidiSongNotes& song, std::span<const std::uint8_t> file,
                const MidiToNotes::BytesDone& bytesDone, MidiToNotes::NoteParts parts)
      : song_(song),
        file_(file),
        bytesDone_(bytesDone),
        keepSounds_(parts == MidiToNotes::NoteParts::TimingsAndSounds) {
    // A note takes at least 6 bytes (two events of a delta time and two data bytes); memory the
    // notes do not reach is reserved but never touched.
    song_.timings.reserve(file.size() / 6);
    if (keepSounds_) song_.sounds.reserve(file.size() / 6);
    AdviseLargePages(song_.timings.data(), song_.timings.capacity() * sizeof(NoteTiming));
  }
  std::string error;

  void Header(int, int, int) {}
  void BeginTrack(int index, std::span<const std::uint8_t> chunk) {
    track_ = index;
    chunkEnd_ = static_cast<std::size_t>(chunk.data() + chunk.size() - file_.data());
    begin_ = static_cast<std::uint32_t>(song_.timings.size());
    for (std::vector<OpenNote>& stack : open_) stack.clear();
  }
  void EndTrack(std::string name) {
    song_.tracks.push_back(
        NoteTrackSpan{std::move(name), begin_, static_cast<std::uint32_t>(song_.timings.size())});
    if (bytesDone_) bytesDone_(chunkEnd_);
  }
  [[gnu::always_inline]] bool Event(const engine::MidiEvent& event, std::span<const std::uint8_t>) {
    if (event.kind == engine::MidiEventKind::NoteOn) {
      if (error.empty()) open_[event.Key()].push_back(OpenNote{event.tick, event.Velocity()});
      return true;
    }
    if (event.kind != engine::MidiEventKind::NoteOff || !error.empty()) return true;
    std::vector<OpenNote>& stack = open_[event.Key()];
    if (stack.empty()) {
      error = fmt::format("track {}: a note-off of key {} at tick {} without a note-on", track_, event.Key(),
                          event.tick);
      return true;
    }
    const OpenNote on = stack.back();
    stack.pop_back();
    const std::int64_t ticks = event.tick - on.tick;
    if (ticks > std::numeric_limits<std::int32_t>::max()) {
      error = fmt::format("track {}: a note of key {} lasting {} ticks, too long to count", track_,
                          event.Key(), ticks);
      return true;
    }
    song_.timings.push_back(
        NoteTiming{static_cast<float>(on.tick) * song_.tickDuration, static_cast<std::int32_t>(ticks)});
    if (keepSounds_) song_.sounds.push_back(MidiSongNotes::Sound{event.Key(), on.velocity});
    return true;
  }

 private:
  struct OpenNote {
    std::int64_t tick;
    std::uint8_t velocity;
  };
  MidiSongNotes& song_;
  std::span<const std::uint8_t> file_;
  const MidiToNotes::BytesDone& bytesDone_;
  const bool keepSounds_;
  std::size_t chunkEnd_ = 0;
  // One stack of open note-ons per key (keys are below 128), whatever the channel: the last one
  // opened closes first.
  std::array<std::vector<OpenNote>, 128> open_;
  int track_ = 0;
  std::uint32_t begin_ = 0;
};

// Tempo figures from the first time signature and tempo; an error message when they are broken.
std::string SetFigures(const FigureFinder& found, int ticksPerQuarterNote, MidiSongNotes& song) {
  int denominator = engine::MidiFile::kDefaultDenominatorExponent;
  int beatsPerBar = 4;
  if (found.signature) {
    if (found.signature->size() < 2)
      return fmt::format("a time signature of {} bytes, 4 expected", found.signature->size());
    denominator = (*found.signature)[1];
    if ((*found.signature)[0] > 0) beatsPerBar = (*found.signature)[0];
  }
  float bpm = static_cast<float>(engine::MidiFile::kDefaultBpm);
  std::uint32_t microsecondsPerQuarterNote = engine::MidiFile::kDefaultMicrosecondsPerQuarterNote;
  // Only the first tempo counts: one constant tick length serves the whole song.
  if (found.tempo) {
    const std::vector<std::uint8_t>& data = *found.tempo;
    if (data.size() != 3) return fmt::format("a tempo event of {} bytes, 3 expected", data.size());
    const std::uint32_t tempo = (std::uint32_t{data[0]} << 16) | (std::uint32_t{data[1]} << 8) | data[2];
    if (tempo == 0) return "a tempo of 0 microseconds per quarter note";
    microsecondsPerQuarterNote = tempo;
    // The exponent scales the beats (an eighth-note signature counts twice the beats), not the ticks.
    bpm = (kMicrosecondsPerMinute / static_cast<float>(microsecondsPerQuarterNote)) *
          (std::ldexp(1.0f, denominator) * 0.25f);
  }
  engine::Log::Info(fmt::format("midi bpm :: {}", bpm));
  const float roundedBpm = std::nearbyint(bpm);  // halves to the even neighbour
  if (!(roundedBpm <= static_cast<float>(std::numeric_limits<std::int32_t>::max())))
    return fmt::format("a tempo of {} beats per minute is out of range", bpm);
  song.bpm = static_cast<std::int32_t>(roundedBpm);
  song.tickDuration = static_cast<float>(microsecondsPerQuarterNote) / kMicrosecondsPerSecond /
                      static_cast<float>(ticksPerQuarterNote);
  song.denominator = denominator;
  song.beatsPerBar = beatsPerBar;
  song.deltaTicksPerQuarterNote = ticksPerQuarterNote;
  return {};
}

}  // namespace

MidiToNotes::Result<MidiSongNotes> MidiToNotes::ReadMidiNotes(std::span<const std::uint8_t> data,
                                                              const BytesDone& bytesDone, NoteParts parts) {
  FigureFinder found;
  const engine::MidiScanResult figures = engine::MidiReader::Scan(data, found);
  if (!figures) return Error<MidiSongNotes>("MIDI file refused: " + figures.error);
  MidiSongNotes song;
  const std::string figureError = SetFigures(found, found.ticksPerQuarterNote, song);
  NoteCollector collector(song, data, bytesDone, parts);
  const engine::MidiScanResult scan = engine::MidiReader::Scan(data, collector);
  // A fault in the file's structure comes first, then broken tempo figures, then broken notes.
  if (!scan) return Error<MidiSongNotes>("MIDI file refused: " + scan.error);
  if (!figureError.empty()) return Error<MidiSongNotes>(figureError);
  if (!collector.error.empty()) return Error<MidiSongNotes>(collector.error);
  return Result<MidiSongNotes>{std::move(song), {}};
}

MidiData MidiToNotes::ToMidiData(const MidiSongNotes& song) {
  MidiData midi;
  midi.bpm = song.bpm;
  midi.tickDuration = song.tickDuration;
  midi.denominator = song.denominator;
  midi.beatsPerBar = song.beatsPerBar;
  midi.deltaTicksPerQuarterNote = song.deltaTicksPerQuarterNote;
  auto block = std::make_shared<std::vector<NoteData>>(song.timings.size());
  std::vector<NoteData>& notes = *block;
  for (std::size_t i = 0; i < notes.size(); ++i) {
    notes[i].pitch = song.sounds[i].pitch;
    notes[i].timeAppear = song.timings[i].timeAppear;
    notes[i].duration = song.timings[i].TickLength(song.tickDuration);
    notes[i].totalTick = song.timings[i].totalTick;
    notes[i].volume = static_cast<float>(song.sounds[i].velocity) / kVelocityForFullVolume;
  }
  for (const NoteTrackSpan& span : song.tracks) {
    TrackData track;
    track.trackName = span.name;
    track.notes.emplace().reserve(span.Count());
    // Each note shares the one block's ownership: one allocation for the song instead of one a note.
    for (std::uint32_t i = span.begin; i < span.end; ++i) track.notes->push_back(NoteRef(block, &notes[i]));
    midi.AddTrack(std::move(track));
  }
  return midi;
}

MidiToNotes::Result<MidiData> MidiToNotes::Midi2Notes(std::span<const std::uint8_t> data) {
  Result<MidiSongNotes> song = ReadMidiNotes(data);
  if (!song) return Error<MidiData>(std::move(song.error));
  return Result<MidiData>{ToMidiData(*song.value), {}};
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
