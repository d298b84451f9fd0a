#pragma once
// Note files to MidiData. Keeps no state: every operation is static. A conversion error comes
// back as a message and no MidiData; nothing is thrown.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "gameplay/notes/MidiData.h"
#include "gameplay/notes/TilePlan.h"

namespace game {

// A MIDI song's notes as plain values: every track's notes in one array, tracks in file order and
// each track's notes in note-off order. 10 bytes a note (8 without the sounds), where NoteData
// objects take over 60; a note's length is its ticks at the song's tick length.
struct MidiSongNotes {
  struct Sound {
    std::uint8_t pitch = 0;
    std::uint8_t velocity = 0;
  };
  std::int32_t denominator = 2;
  std::int32_t beatsPerBar = 4;  // the time signature's numerator
  std::int32_t bpm = 0;
  std::int32_t deltaTicksPerQuarterNote = 0;
  float tickDuration = 0.0f;
  std::vector<NoteTiming> timings;
  std::vector<Sound> sounds;  // parallel to timings; empty when read for the timings only
  std::vector<NoteTrackSpan> tracks;

  TilePlanner::Song ForPlanning() const { return {timings, tracks, tickDuration, {}}; }
};

class MidiToNotes {
 public:
  template <class T>
  struct Result {
    std::optional<T> value;  // absent on error
    std::string error;       // why, when value is absent
    explicit operator bool() const { return value.has_value(); }
  };

  // A Standard MIDI File: one TrackData per track of the file, the first tempo and time
  // signature fixing bpm, tickDuration and denominator.
  static Result<MidiData> Midi2Notes(std::span<const std::uint8_t> data);
  // A JSON note file: one unnamed track of the kept notes.
  static Result<MidiData> Json2Notes(std::string_view json);
  // Told, as the reading passes the end of each track, that the bytes before `done` are not looked
  // at again (a caller holding a large file can let go of them).
  using BytesDone = std::function<void(std::size_t done)>;
  // What a read keeps of each note: planning and counting tiles need the timings only.
  enum class NoteParts { TimingsAndSounds, TimingsOnly };
  // The same song as plain values, read in one pass without keeping the file's events. A note-off
  // closes the last open note-on of its key, whatever the channel.
  static Result<MidiSongNotes> ReadMidiNotes(std::span<const std::uint8_t> data,
                                             const BytesDone& bytesDone = {},
                                             NoteParts parts = NoteParts::TimingsAndSounds);
  // Note objects for the plain values, all in one allocation.
  static MidiData ToMidiData(const MidiSongNotes& song);

  // The loading flow's choice: ext exactly ".json" goes to Json2Notes, anything else to Midi2Notes.
  static Result<MidiData> ConvertNoteFile(std::span<const std::uint8_t> bytes, std::string_view ext);

  static constexpr float kVelocityForFullVolume = 116.0f;
  static constexpr std::int32_t kJsonTicksPerQuarterNote = 480;
};

}  // namespace game
