#include "songs/mysongs/MySongImport.h"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>

#include "platform/midi/MidiReader.h"
#include "platform/storage/DiskFile.h"
#include "platform/synth/MidiClock.h"
#include "platform/synth/Mp3Encoder.h"
#include "songs/mysongs/MySongIds.h"
#include "songs/mysongs/NoteFileWriter.h"
#include "songs/mysongs/SongParts.h"
#include "songs/mysongs/TileTrackChoice.h"

namespace game {

namespace {

// Shares of the progress bar: reading and choosing, rendering, encoding.
constexpr float kReadShare = 0.05f;
constexpr float kRenderShare = 0.55f;

ImportOutcome Refuse(std::string error) {
  return ImportOutcome{std::nullopt, std::move(error)};
}

std::string Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1));
}

bool Generic(const std::string& name) {
  std::string lower = name;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const char* word : {"untitled", "track", "sequence", "unnamed", "conductor", "tempo", "copyright"})
    if (lower.starts_with(word)) return true;
  return lower.empty();
}

// The name of the song's conductor track (the first track, when it holds no notes or is the only
// one), else the file's name without its extension.
std::string TitleOf(const engine::MidiFile& file, const std::vector<SongPart>& parts,
                    std::string_view fileName) {
  if (!file.tracks.empty()) {
    const bool conductor =
        file.tracks.size() == 1 ||
        std::none_of(parts.begin(), parts.end(), [](const SongPart& p) { return p.track == 0; });
    const std::string name = Trimmed(file.tracks.front().name);
    if (conductor && !Generic(name)) return name;
  }
  std::string stem = std::filesystem::path(std::string(fileName)).stem().string();
  std::replace(stem.begin(), stem.end(), '_', ' ');
  stem = Trimmed(stem);
  return stem.empty() ? "My song" : stem;
}

// Quarter notes to the bar of the file's first time signature (the note file counts in quarters):
// 3/4 and 6/8 give 3, 2/2 gives 4; a bar of no whole number of quarters (3/8, 5/8) counts 4.
int BeatsPerBar(const engine::MidiFile& file) {
  const auto signatures = file.EventsOfMetaType(engine::MidiFile::kMetaTimeSignature);
  if (signatures.empty()) return 4;
  const auto data = file.Data(*signatures.front());
  if (data.size() < 2 || data[0] == 0 || data[1] > 6) return 4;
  const int sixtyFourths = data[0] * (64 >> data[1]);  // the bar's length in 64th notes
  return sixtyFourths % 16 == 0 ? sixtyFourths / 16 : 4;
}

// A file read for its parts.
struct Source {
  engine::MidiFile file;
  std::vector<SongPart> parts;
  double quarterNoteSeconds = 0.0;  // at the first tempo
};

std::optional<Source> ReadSource(std::span<const std::uint8_t> bytes, std::string_view fileName,
                                 std::string& error) {
  if (bytes.size() > engine::file_limits::kNoteFile.bytes) {
    error = fmt::format("{} is larger than the {} MiB limit for {}", fileName,
                        engine::file_limits::kNoteFile.bytes / engine::file_limits::kMiB,
                        engine::file_limits::kNoteFile.what);
    return std::nullopt;
  }
  engine::MidiReadResult read = engine::MidiReader::Read(bytes);
  if (!read) {
    error = read.error;
    return std::nullopt;
  }
  Source source{std::move(*read.file), {}, 0.0};
  const engine::MidiClock clock(source.file);
  source.parts = SongParts::Of(source.file, clock);
  source.quarterNoteSeconds = clock.Seconds(source.file.ticksPerQuarterNote) - clock.Seconds(0);
  return source;
}

std::string PartName(const Source& source, std::size_t part) {
  const std::string& name = source.parts[part].name;
  return name.empty() ? fmt::format("track {}", part + 1) : name;
}

// The tiles of track `number` (1, 2, ...), or of the best track when it is 0; none with the reason.
std::optional<TileTrack> PickTiles(const Source& source, std::size_t number, std::string& error) {
  if (number == 0) {
    std::optional<TileTrack> best = TileTrackChoice::Choose(source.parts, source.quarterNoteSeconds);
    if (best) return best;
    const std::vector<TileTrack> options = TileTrackChoice::Options(source.parts, source.quarterNoteSeconds);
    const bool tooFast = std::any_of(options.begin(), options.end(), [](const TileTrack& t) {
      return t.unplayable == NoTilesBecause::TooFast;
    });
    error = tooFast ? MySongImport::kTooFastMessage : MySongImport::kNoTilesMessage;
    return std::nullopt;
  }
  if (number > source.parts.size()) {
    error = fmt::format("there is no track {}: the file has {} with notes", number, source.parts.size());
    return std::nullopt;
  }
  TileTrack track = TileTrackChoice::Options(source.parts, source.quarterNoteSeconds)[number - 1];
  if (!track.Playable()) {
    error = fmt::format("track {} (\"{}\") cannot carry tiles: {}", number, PartName(source, number - 1),
                        MySongImport::Why(track.unplayable));
    return std::nullopt;
  }
  return track;
}

// The note file and the record's fields that follow from the tiles. A piano song groups every note
// of its part into tiles, which sound them when tapped; a song with a backing track makes one tile
// of each note of its "main" track, and the music is the rendering.
std::string NoteFileOf(const Source& source, const TileTrack& tiles, std::string_view title) {
  const SongPart& part = source.parts[tiles.part];
  return source.parts.size() == 1
             ? NoteFileWriter::Write(title, BeatsPerBar(source.file), PartName(source, tiles.part),
                                     part.notes, part.channel)
             : NoteFileWriter::Write(title, BeatsPerBar(source.file), "main", tiles.tiles, 0);
}

void ChartFields(SongDataModel& song, const TileTrack& tiles) {
  song.tag = tiles.level;
  song.tickPerTile = std::max(1, NoteFileWriter::Ticks(tiles.tileSeconds));
}

}  // namespace

const TileTrackOption* TileTrackList::Find(const SongPartId& id) const {
  for (const TileTrackOption& option : options)
    if (option.id == id) return &option;
  return nullptr;
}

std::string MySongImport::Why(NoTilesBecause unplayable) {
  switch (unplayable) {
    case NoTilesBecause::Playable:
      break;
    case NoTilesBecause::Drums:
      return "it is a drum part";
    case NoTilesBecause::TooFewNotes:
      return fmt::format("it has fewer than {} notes to tap", TileTrackChoice::kMinTiles);
    case NoTilesBecause::TooFast:
      return "its notes come too fast to tap";
  }
  return {};
}

ImportOutcome MySongImport::FromBytes(std::span<const std::uint8_t> bytes, std::string_view fileName,
                                      const Options& options) {
  const auto report = [&](float done) {
    if (options.progress) options.progress(std::clamp(done, 0.0f, 1.0f));
  };
  report(0.0f);
  std::string error;
  const std::optional<Source> source = ReadSource(bytes, fileName, error);
  if (!source) return Refuse(error);
  const std::optional<TileTrack> tiles = PickTiles(*source, options.tileTrack, error);
  if (!tiles) return Refuse(error);
  report(kReadShare);

  ImportedSong out;
  out.source.assign(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  out.tilePart = source->parts[tiles->part].Id();
  out.tileTrack = PartName(*source, tiles->part);
  out.tiles = tiles->tiles.size();
  out.fastestRate = tiles->fastestRate;
  const std::string title = TitleOf(source->file, source->parts, fileName);
  const bool pianoSong = source->parts.size() == 1;
  out.noteFile = NoteFileOf(*source, *tiles, title);
  if (!pianoSong) {
    // Every part is rendered, the tile track too: a tap on a backing-track song sounds nothing, so
    // the tune is heard only if the backing track plays it.
    const engine::SynthRender render = engine::MidiSynth::Render(
        source->file, {}, options.soundFont, [&](float done) { report(kReadShare + kRenderShare * done); });
    if (!render) return Refuse("cannot render the accompaniment: " + render.error);
    const engine::Mp3Encoding mp3 = engine::Mp3Encoder::Encode(
        render.samples, engine::MidiSynth::kChannels, engine::MidiSynth::kSampleRate,
        [&](float done) { report(kReadShare + kRenderShare + (1.0f - kReadShare - kRenderShare) * done); });
    if (!mp3) return Refuse("cannot encode the accompaniment: " + mp3.error);
    if (mp3.bytes.size() > engine::file_limits::kBackingTrack.bytes)
      return Refuse(fmt::format("its accompaniment would be larger than the {} MiB limit for {}",
                                engine::file_limits::kBackingTrack.bytes / engine::file_limits::kMiB,
                                engine::file_limits::kBackingTrack.what));
    out.backingTrack = std::move(mp3.bytes);
  }

  SongDataModel& song = out.song;
  song.id = MySongIds::FromContent(bytes);
  song.songName = title;
  song.author = kArtist;
  song.genres = "other";
  song.typeData = "free";
  song.location = {kLocation};
  ChartFields(song, *tiles);
  // Where the files live, relative to the data folder (MySongFolder); the loading flow reads the
  // note file's extension from here, and an empty backing-track address makes a piano song.
  song.urlMidiFile = fmt::format("{}/{}/{}", kLocation, song.id, "notes.mid");
  song.urlSongFile = pianoSong ? std::string() : fmt::format("{}/{}/{}", kLocation, song.id, "backing.mp3");
  song.OnAfterSerialize();
  report(1.0f);
  return ImportOutcome{std::move(out), {}};
}

TileTrackList MySongImport::TileTracks(std::span<const std::uint8_t> bytes) {
  TileTrackList list;
  const std::optional<Source> source = ReadSource(bytes, "the song's file", list.error);
  if (!source) return list;
  for (const TileTrack& track : TileTrackChoice::Options(source->parts, source->quarterNoteSeconds)) {
    const SongPart& part = source->parts[track.part];
    list.options.push_back(TileTrackOption{track.part + 1, part.name, part.Id(), part.notes.size(),
                                           track.tiles.size(), track.fastestRate,
                                           track.Playable() ? track.level : std::string(), track.unplayable});
  }
  if (const std::optional<TileTrack> best =
          TileTrackChoice::Choose(source->parts, source->quarterNoteSeconds))
    list.best = best->part + 1;
  return list;
}

RechartOutcome MySongImport::FromTrack(std::span<const std::uint8_t> bytes, const SongDataModel& song,
                                       std::size_t number) {
  std::string error;
  const std::optional<Source> source = ReadSource(bytes, "the song's file", error);
  if (!source) return RechartOutcome{std::nullopt, error};
  const std::optional<TileTrack> tiles = PickTiles(*source, number, error);
  if (!tiles) return RechartOutcome{std::nullopt, error};
  Rechart out;
  out.song = song;
  ChartFields(out.song, *tiles);
  out.noteFile = NoteFileOf(*source, *tiles, song.songName.value_or(""));
  out.tilePart = source->parts[tiles->part].Id();
  out.tileTrack = PartName(*source, tiles->part);
  out.tiles = tiles->tiles.size();
  out.fastestRate = tiles->fastestRate;
  return RechartOutcome{std::move(out), {}};
}

}  // namespace game
