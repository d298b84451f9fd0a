/*
 * Keeps the data bytes of meta and SysEx events back to back in one buffer, found through a table
 * of offsets and lengths that an event's payload indexes.
 */
#include "platform/midi/MidiFile.h"

namespace engine {

std::span<const std::uint8_t> MidiFile::Data(const MidiEvent& event) const {
  if (event.kind != MidiEventKind::Meta && event.kind != MidiEventKind::SysEx) return {};
  const Block& block = blocks_.at(event.payload);
  return std::span<const std::uint8_t>(data_).subspan(block.offset, block.length);
}

std::vector<const MidiEvent*> MidiFile::EventsOfMetaType(std::uint8_t type) const {
  // These point into the tracks' event vectors, so adding events or tracks later can leave them
  // dangling.
  std::vector<const MidiEvent*> found;
  for (const MidiTrack& track : tracks)
    for (const MidiEvent& event : track.events)
      if (event.IsMeta(type)) found.push_back(&event);
  return found;
}

std::optional<std::uint32_t> MidiFile::TempoOf(const MidiEvent& event) const {
  const auto data = Data(event);
  if (!event.IsMeta(kMetaTempo) || data.size() != 3) return std::nullopt;
  // Big-endian: bytes 07 A1 20 give 0x07A120 = 500000.
  return (std::uint32_t{data[0]} << 16) | (std::uint32_t{data[1]} << 8) | data[2];
}

std::uint32_t MidiFile::AddData(std::span<const std::uint8_t> bytes) {
  // The offset is the buffer's size before the append below, so the order matters.
  blocks_.push_back(
      Block{static_cast<std::uint32_t>(data_.size()), static_cast<std::uint32_t>(bytes.size())});
  data_.insert(data_.end(), bytes.begin(), bytes.end());
  return static_cast<std::uint32_t>(blocks_.size() - 1);
}

}  // namespace engine
