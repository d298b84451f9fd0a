#include "platform/midi/MidiReader.h"

namespace engine {

namespace {

// Keeps every event, and the data of meta and SysEx events, in a MidiFile.
class FileCollector {
 public:
  explicit FileCollector(MidiFile& file) : file_(file) {}

  void Header(int format, int ticksPerQuarterNote, int) {
    file_.format = format;
    file_.ticksPerQuarterNote = ticksPerQuarterNote;
  }
  void BeginTrack(int, std::span<const std::uint8_t> chunk) {
    // A rough guess from typical files (3 to 4 bytes an event) saves most regrowth; it is bounded
    // by the chunk's real size, which was checked against the file.
    file_.tracks.emplace_back().events.reserve(chunk.size() / 4 + 1);
  }
  bool Event(MidiEvent event, std::span<const std::uint8_t> data) {
    if (event.kind == MidiEventKind::Meta || event.kind == MidiEventKind::SysEx)
      event.payload = file_.AddData(data);
    file_.tracks.back().events.push_back(event);
    return true;
  }
  void EndTrack(std::string name) { file_.tracks.back().name = std::move(name); }

 private:
  MidiFile& file_;
};

}  // namespace

MidiReadResult MidiReader::Read(std::span<const std::uint8_t> bytes) {
  MidiFile file;
  FileCollector collector(file);
  MidiScanResult scan = Scan(bytes, collector);
  if (!scan) return MidiReadResult{std::nullopt, std::move(scan.error)};
  return MidiReadResult{std::move(file), {}};
}

}  // namespace engine
