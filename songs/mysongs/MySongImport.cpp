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

// Beats to the bar of the file's first time signature when its beat is a quarter note, else 4.
int BeatsPerBar(const engine::MidiFile& file) {
  const auto signatures = file.EventsOfMetaType(engine::MidiFile::kMetaTimeSignature);
  if (signatures.empty()) return 4;
  const auto data = file.Data(*signatures.front());
  return data.size() >= 2 && data[1] == 2 && data[0] > 0 ? data[0] : 4;
}

std::string PartName(const SongPart& part) {
  return part.name.empty() ? fmt::format("track {}", part.track + 1) : part.name;
}

}  // namespace

ImportOutcome MySongImport::FromBytes(std::span<const std::uint8_t> bytes, std::string_view fileName,
                                      const Options& options) {
  const auto report = [&](float done) {
    if (options.progress) options.progress(std::clamp(done, 0.0f, 1.0f));
  };
  report(0.0f);
  if (bytes.size() > engine::file_limits::kNoteFile.bytes)
    return Refuse(fmt::format("{} is larger than the {} MiB limit for {}", fileName,
                              engine::file_limits::kNoteFile.bytes / engine::file_limits::kMiB,
                              engine::file_limits::kNoteFile.what));
  engine::MidiReadResult read = engine::MidiReader::Read(bytes);
  if (!read) return Refuse(read.error);
  const engine::MidiFile& file = *read.file;
  const engine::MidiClock clock(file);
  const std::vector<SongPart> parts = SongParts::Of(file, clock);
  const double quarterNote = clock.Seconds(file.ticksPerQuarterNote) - clock.Seconds(0);
  const std::optional<TileTrack> tiles = TileTrackChoice::Choose(parts, quarterNote);
  if (!tiles) return Refuse(kNoTilesMessage);
  const SongPart& tilePart = parts[tiles->part];
  report(kReadShare);

  ImportedSong out;
  out.source.assign(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  out.tileTrack = PartName(tilePart);
  out.tiles = tiles->tiles.size();
  out.fastestRate = tiles->fastestRate;
  const std::string title = TitleOf(file, parts, fileName);
  const bool pianoSong = parts.size() == 1;
  // A piano song groups every note of its part into tiles, which sound them when tapped; a song with
  // a backing track makes one tile of each note of its "main" track, and the music is the rendering.
  out.noteFile = pianoSong ? NoteFileWriter::Write(title, BeatsPerBar(file), out.tileTrack, tilePart.notes,
                                                   tilePart.channel)
                           : NoteFileWriter::Write(title, BeatsPerBar(file), "main", tiles->tiles, 0);
  if (!pianoSong) {
    // Every part is rendered, the tile track too: a tap on a backing-track song sounds nothing, so
    // the tune is heard only if the backing track plays it.
    const engine::SynthRender render = engine::MidiSynth::Render(
        file, {}, options.soundFont, [&](float done) { report(kReadShare + kRenderShare * done); });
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
  song.tag = tiles->level;
  song.typeData = "free";
  song.location = {kLocation};
  song.tickPerTile = std::max(1, NoteFileWriter::Ticks(tiles->tileSeconds));
  // Where the files live, relative to the data folder (MySongFolder); the loading flow reads the
  // note file's extension from here, and an empty backing-track address makes a piano song.
  song.urlMidiFile = fmt::format("{}/{}/{}", kLocation, song.id, "notes.mid");
  song.urlSongFile = pianoSong ? std::string() : fmt::format("{}/{}/{}", kLocation, song.id, "backing.mp3");
  song.OnAfterSerialize();
  report(1.0f);
  return ImportOutcome{std::move(out), {}};
}

}  // namespace game
