// lanesong-tool notes FILE: converts a note file and builds its tile sequence like the loading
// flow does, and prints the result as one JSON object.
#include <fmt/format.h>
#include <sys/mman.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <string>

#include "data/storage/EncryptHelper.h"
#include "data/storage/StorageError.h"
#include "gameplay/notes/MidiToNotes.h"
#include "gameplay/notes/NoteJson.h"
#include "gameplay/notes/TileSequenceBuilder.h"
#include "platform/core/Log.h"
#include "platform/storage/BuildSettings.h"
#include "platform/storage/DiskFile.h"
#include "tools/lanesong-tool/command/ToolCommand.h"

namespace tool {
namespace {

constexpr const char* kUsage = "notes FILE [--ext EXT] [--tick-per-tile N] [--backing-track] [--count]";

struct NotesFlags {
  std::string file;
  std::string ext;  // empty: the file's own extension
  int tickPerTile = 48;
  bool backingTrack = false;
  bool countOnly = false;
};

bool ParseFlags(std::vector<std::string> args, NotesFlags& flags, CommonFlags& common, std::string& error) {
  if (!TakeCommonFlags(args, common, error)) return false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const bool hasValue = i + 1 < args.size();
    if (arg == "--ext" || arg == "--tick-per-tile") {
      if (!hasValue) {
        error = arg + " needs a value";
        return false;
      }
      const std::string& value = args[++i];
      if (arg == "--ext") {
        flags.ext = value;
      } else {
        const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), flags.tickPerTile);
        if (ec != std::errc() || end != value.data() + value.size()) {
          error = "--tick-per-tile needs a whole number, not " + value;
          return false;
        }
      }
    } else if (arg == "--backing-track") {
      flags.backingTrack = true;
    } else if (arg == "--count") {
      flags.countOnly = true;
    } else if (flags.file.empty() && !arg.starts_with("--")) {
      flags.file = arg;
    } else {
      error = "unexpected argument " + arg;
      return false;
    }
  }
  if (flags.file.empty()) error = "FILE is missing";
  return error.empty();
}

using Bytes = std::vector<std::uint8_t>;

// The file's bytes in one read of its size, straight into the byte array the reader takes (the
// general reader's text would be one more copy of a large file in memory). Anything but a regular
// file within the note-file limit goes to the general reader, for its refusal and message.
bool ReadNoteFile(const std::string& path, Bytes& bytes, std::string& error) {
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (!ec && size <= engine::file_limits::kNoteFile.bytes && std::filesystem::is_regular_file(path, ec)) {
    if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
      bytes.resize(static_cast<std::size_t>(size));
      const bool whole =
          std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size() && std::fgetc(file) == EOF;
      std::fclose(file);
      if (whole) return true;
    }
  }
  engine::FileReadResult in = engine::DiskFile::Read(path, engine::file_limits::kNoteFile);
  if (!in.bytes) {
    error = std::move(in.error);
    return false;
  }
  bytes.assign(in.bytes->begin(), in.bytes->end());
  return true;
}

struct TrackCount {
  std::string_view name;
  std::size_t notes;
};

std::string MidiSummary(std::int32_t bpm, std::int32_t denominator, std::int32_t ticksPerQuarterNote,
                        float tickDuration, const std::vector<TrackCount>& tracks) {
  std::string out = fmt::format(
      "{{\"bpm\": {}, \"denominator\": {}, \"deltaTicksPerQuarterNote\": {}, \"tickDuration\": ", bpm,
      denominator, ticksPerQuarterNote);
  game::NoteJson::AppendFloat(out, tickDuration);
  out += ", \"tracks\": [";
  for (std::size_t i = 0; i < tracks.size(); ++i) {
    out += i ? ", {\"trackName\": " : "{\"trackName\": ";
    game::NoteJson::AppendString(out, tracks[i].name);
    out += fmt::format(", \"noteCount\": {}}}", tracks[i].notes);
  }
  out += "]}";
  return out;
}

std::string MidiSummary(const game::MidiData& midi) {
  std::vector<TrackCount> tracks;
  if (midi.tracks)
    for (const game::TrackData& track : *midi.tracks)
      tracks.push_back({track.trackName, static_cast<std::size_t>(track.NoteCount())});
  return MidiSummary(midi.bpm, midi.denominator, midi.deltaTicksPerQuarterNote, midi.tickDuration, tracks);
}

std::string MidiSummary(const game::MidiSongNotes& song) {
  std::vector<TrackCount> tracks;
  for (const game::NoteTrackSpan& track : song.tracks) tracks.push_back({track.name, track.Count()});
  return MidiSummary(song.bpm, song.denominator, song.deltaTicksPerQuarterNote, song.tickDuration, tracks);
}

// --count of a MIDI file: the tiles are planned from the notes' timings as plain values and counted,
// without the notes' sounds nor the note and group objects the game plays from (most of the time and
// memory of a build).
int CountMidiTiles(Bytes bytes, const NotesFlags& flags) {
  // The file's pages are given back as the reading leaves them behind (they would read as zeros,
  // but they are never read again), so a large file and its notes are not in memory together.
  const long pageSize = ::sysconf(_SC_PAGESIZE);
  const std::size_t page = pageSize > 0 ? static_cast<std::size_t>(pageSize) : 4096;
  const std::size_t misalignment = reinterpret_cast<std::uintptr_t>(bytes.data()) % page;
  // Offsets into bytes; pages start where (offset + misalignment) is a multiple of page.
  std::size_t released = misalignment ? page - misalignment : 0;
  game::MidiToNotes::Result<game::MidiSongNotes> song = game::MidiToNotes::ReadMidiNotes(
      bytes,
      [&](std::size_t done) {
        const std::size_t end = (done + misalignment) / page * page - misalignment;
        if (done + misalignment < page || end <= released) return;
        ::madvise(bytes.data() + released, end - released, MADV_DONTNEED);
        released = end;
      },
      game::MidiToNotes::NoteParts::TimingsOnly);
  Bytes().swap(bytes);  // the notes are all that is needed from here on
  std::string error = std::move(song.error);
  game::TilePlan plan;
  if (song && !game::TilePlanner::Plan(song.value->ForPlanning(), flags.tickPerTile, !flags.backingTrack,
                                       plan, error))
    song.value.reset();
  if (!song) {
    std::fprintf(stderr, "lanesong-tool notes: %s: %s\n", flags.file.c_str(), error.c_str());
    return kExitFailed;
  }
  const std::string out =
      "{\"midi\": " + MidiSummary(*song.value) + fmt::format(", \"groupCount\": {}}}\n", plan.tiles.size());
  std::fwrite(out.data(), 1, out.size(), stdout);
  return kExitOk;
}

void AppendGroup(std::string& out, const game::NoteGroup& group) {
  out += "{\"timeAppearGroup\": ";
  game::NoteJson::AppendFloat(out, group.timeAppearGroup);
  out += ", \"mainNote\": ";
  game::NoteJson::AppendNote(out, *group.mainNote);
  out += ", \"notes\": ";
  game::NoteJson::AppendNotes(out, group.notes ? &*group.notes : nullptr);
  out += '}';
}

int RunNotes(const std::vector<std::string>& args) {
  NotesFlags flags;
  CommonFlags common;
  std::string error;
  if (!ParseFlags(args, flags, common, error)) {
    std::fprintf(stderr, "usage: lanesong-tool %s: %s\n", kUsage, error.c_str());
    return kExitUsage;
  }
  const std::string ext =
      flags.ext.empty() ? std::filesystem::path(flags.file).extension().string() : flags.ext;
  Bytes bytes;
  if (!ReadNoteFile(flags.file, bytes, error)) {
    std::fprintf(stderr, "lanesong-tool notes: %s\n", error.c_str());
    return kExitUsage;
  }
  if (ext == ".inc") {
    const std::string config =
        common.configFile.empty() ? common.assetsDir + "/config/settings.json" : common.configFile;
    if (engine::IoResult r = engine::BuildSettings::Load(config); !r) {
      std::fprintf(stderr, "lanesong-tool notes: build settings not read: %s\n", r.error.c_str());
      return kExitUsage;
    }
    try {
      bytes = game::EncryptHelper::Decrypt(bytes);
    } catch (const game::StorageError& e) {
      std::fprintf(stderr, "lanesong-tool notes: %s\n", e.what());
      return kExitFailed;
    }
  }

  // The converters log their failures; the tool prints them once, as its own line.
  engine::Log::SetConsoleEnabled(false);
  if (flags.countOnly && ext != ".json") {
    const int code = CountMidiTiles(std::move(bytes), flags);
    engine::Log::SetConsoleEnabled(true);
    return code;
  }
  game::TileSequenceBuilder builder;
  const bool built = builder.OnInitMidiFile(bytes, flags.tickPerTile, !flags.backingTrack, ext);
  engine::Log::SetConsoleEnabled(true);
  if (!built) {
    std::fprintf(stderr, "lanesong-tool notes: %s: %s\n", flags.file.c_str(), builder.LastError().c_str());
    return kExitFailed;
  }

  std::string out = "{\"midi\": " + MidiSummary(*builder.midiData);
  if (flags.countOnly) {
    out += fmt::format(", \"groupCount\": {}}}\n", builder.list_group_notes.size());
  } else {
    out += ",\n \"groups\": [";
    for (std::size_t i = 0; i < builder.list_group_notes.size(); ++i) {
      out += i ? ",\n  " : "\n  ";
      AppendGroup(out, builder.list_group_notes[i]);
    }
    out += "]}\n";
  }
  std::fwrite(out.data(), 1, out.size(), stdout);
  return kExitOk;
}

const ToolCommand kNotes("notes", kUsage, "convert a note file and build its tile sequence; JSON out",
                         RunNotes);

}  // namespace
}  // namespace tool
