#pragma once
// Note files to MidiData. Keeps no state: every operation is static. A conversion error comes
// back as a message and no MidiData; nothing is thrown.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "gameplay/notes/MidiData.h"
#include "platform/midi/MidiEvent.h"

namespace game {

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
  // One track's events to its notes, listed in note-off order.
  static Result<NoteList> Evt2NoteTime(std::span<const engine::MidiEvent> midiEvents, float tickDuration);

  // The loading flow's choice: ext exactly ".json" goes to Json2Notes, anything else to Midi2Notes.
  static Result<MidiData> ConvertNoteFile(std::span<const std::uint8_t> bytes, std::string_view ext);

  static constexpr float kVelocityForFullVolume = 116.0f;
  static constexpr std::int32_t kJsonTicksPerQuarterNote = 480;
};

}  // namespace game
