#pragma once
// Reads Standard MIDI Files (formats 0, 1 and 2, ticks-per-quarter-note division). Trusts no
// length field: every read is checked against the bytes at hand, so a bad file gives a message,
// never a crash, a hang or memory beyond a small multiple of its size.
//
// Read keeps every event in a MidiFile. Scan hands the events to a handler as it meets them and
// keeps none, for callers that want a few figures or the notes of a large file without holding
// 16 bytes for each of its events. A handler has:
//   void Header(int format, int ticksPerQuarterNote, int trackCount);
//   void BeginTrack(int index, std::span<const std::uint8_t> chunk);  // the track chunk's bytes
//   bool Event(const MidiEvent& event, std::span<const std::uint8_t> data);  // data: meta and SysEx
//                                                           // bytes; false ends the scan, no error
//   void EndTrack(std::string name);  // the first track-name text, UTF-8 (invalid bytes replaced)
#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/midi/MidiFile.h"
#include "platform/midi/Utf8.h"

namespace engine {

struct MidiReadResult {
  std::optional<MidiFile> file;  // absent when the bytes were refused
  std::string error;             // why, when refused
  explicit operator bool() const { return file.has_value(); }
};

struct MidiScanResult {
  std::string error;     // why the bytes were refused; empty when they were not
  bool stopped = false;  // the handler ended the scan before the end of the file
  explicit operator bool() const { return error.empty(); }
};

class MidiReader {
 public:
  static MidiReadResult Read(std::span<const std::uint8_t> bytes);
  template <class Handler>
  static MidiScanResult Scan(std::span<const std::uint8_t> bytes, Handler& handler);

 private:
  static constexpr std::size_t kChunkHeaderSize = 8;  // four-letter id and a 32-bit big-endian length
  static constexpr std::uint32_t kMinHeaderLength = 6;
  static constexpr int kMaxVariableLengthBytes =
      4;  // the file format caps delta times and lengths at 28 bits

  static std::uint32_t Read32(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
  }
  static std::uint16_t Read16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>((p[0] << 8) | p[1]);
  }
  static bool IsChunk(const std::uint8_t* p, std::string_view id) {
    return std::string_view(reinterpret_cast<const char*>(p), 4) == id;
  }

  // Reads the events of one track chunk. Every read checks the chunk's end first.
  template <class Handler>
  class TrackParser {
   public:
    TrackParser(std::span<const std::uint8_t> chunk, int trackIndex, Handler& handler)
        : p_(chunk.data()),
          begin_(chunk.data()),
          end_(chunk.data() + chunk.size()),
          trackIndex_(trackIndex),
          handler_(handler) {}

    // False with a message when the chunk is broken; stopped when the handler asked to end.
    bool Parse(std::string& error, bool& stopped) {
      std::int64_t tick = 0;
      std::uint8_t runningStatus = 0;
      bool named = false;
      std::string name;
      while (p_ < end_) {
        std::uint32_t delta = 0;
        if (!ReadVariableLength(delta, error)) return false;
        tick += delta;
        if (p_ >= end_) return Fail(error, "the track ends after a delta time");
        MidiEvent event;
        event.tick = tick;
        std::uint8_t status = *p_;
        if (status < 0x80) {
          // Running status: the previous channel status applies. The file format says meta and
          // SysEx events cancel it, but real files carry it across them, so it is kept.
          if (runningStatus == 0)
            return Fail(error, fmt::format("data byte 0x{:02X} without a status", status));
          status = runningStatus;
        } else {
          ++p_;
        }
        if (status < 0xF0) {
          runningStatus = status;
          if (!ReadChannelEvent(status, event, error)) return false;
          if (!handler_.Event(event, {})) return Stop(stopped, name);
          continue;
        }
        if (status == 0xFF) {
          if (p_ >= end_) return Fail(error, "the track ends inside a meta event");
          const std::uint8_t type = *p_++;
          std::span<const std::uint8_t> data;
          if (!ReadBlock(data, error)) return false;
          event.kind = MidiEventKind::Meta;
          event.status = type;
          if (type == MidiFile::kMetaTrackName && !named) {
            name = Utf8::ReplaceInvalid(
                std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
            named = true;
          }
          if (!handler_.Event(event, data)) return Stop(stopped, name);
          if (type == MidiFile::kMetaEndOfTrack) break;  // bytes after the end of the track are not events
          continue;
        }
        if (status == 0xF0 || status == 0xF7) {
          std::span<const std::uint8_t> data;
          if (!ReadBlock(data, error)) return false;
          event.kind = MidiEventKind::SysEx;
          event.status = status;
          if (!handler_.Event(event, data)) return Stop(stopped, name);
          continue;
        }
        // 0xF1-0xFE are system common and real-time messages, which have no place in a file.
        return Fail(error, fmt::format("illegal status byte 0x{:02X}", status));
      }
      handler_.EndTrack(std::move(name));
      return true;
    }

   private:
    bool Stop(bool& stopped, std::string& name) {
      stopped = true;
      handler_.EndTrack(std::move(name));
      return true;
    }

    bool ReadChannelEvent(std::uint8_t status, MidiEvent& event, std::string& error) {
      const std::uint8_t type = status & 0xF0;
      const int dataBytes = (type == 0xC0 || type == 0xD0) ? 1 : 2;
      if (end_ - p_ < dataBytes) return Fail(error, "the track ends inside a channel event");
      const std::uint8_t data1 = p_[0];
      const std::uint8_t data2 = dataBytes == 2 ? p_[1] : 0;
      if (data1 >= 0x80 || data2 >= 0x80)
        return Fail(
            error, fmt::format("status byte 0x{:02X} inside a channel event", data1 >= 0x80 ? data1 : data2));
      p_ += dataBytes;
      event.status = status;
      event.data1 = data1;
      event.data2 = data2;
      if (type == 0x90 && data2 > 0)
        event.kind = MidiEventKind::NoteOn;
      else if (type == 0x80 || type == 0x90)
        event.kind = MidiEventKind::NoteOff;  // a note-on of velocity 0 ends a note
      else
        event.kind = MidiEventKind::Channel;
      return true;
    }

    bool ReadVariableLength(std::uint32_t& value, std::string& error) {
      value = 0;
      for (int i = 0; i < kMaxVariableLengthBytes; ++i) {
        if (p_ >= end_) return Fail(error, "the track ends inside a variable-length number");
        const std::uint8_t byte = *p_++;
        value = (value << 7) | (byte & 0x7F);
        if (byte < 0x80) return true;
      }
      return Fail(error, "a variable-length number longer than 4 bytes");
    }

    bool ReadBlock(std::span<const std::uint8_t>& data, std::string& error) {
      std::uint32_t length = 0;
      if (!ReadVariableLength(length, error)) return false;
      if (static_cast<std::size_t>(end_ - p_) < length)
        return Fail(error, fmt::format("an event of {} bytes runs past the end of the track", length));
      data = std::span<const std::uint8_t>(p_, length);
      p_ += length;
      return true;
    }

    bool Fail(std::string& error, std::string_view what) const {
      error = fmt::format("track {}, byte {}: {}", trackIndex_, p_ - begin_, what);
      return false;
    }

    const std::uint8_t* p_;
    const std::uint8_t* begin_;
    const std::uint8_t* end_;
    int trackIndex_;
    Handler& handler_;
  };
};

template <class Handler>
MidiScanResult MidiReader::Scan(std::span<const std::uint8_t> bytes, Handler& handler) {
  const auto refuse = [](std::string error) { return MidiScanResult{std::move(error), false}; };
  // Data blocks are indexed with 32-bit offsets.
  if (bytes.size() > std::numeric_limits<std::uint32_t>::max())
    return refuse("the file is larger than 4 GiB");
  if (bytes.size() < kChunkHeaderSize || !IsChunk(bytes.data(), "MThd"))
    return refuse("not a Standard MIDI File (no MThd header)");
  const std::uint32_t headerLength = Read32(bytes.data() + 4);
  if (headerLength < kMinHeaderLength)
    return refuse(fmt::format("header of {} bytes, at least 6 expected", headerLength));
  if (bytes.size() - kChunkHeaderSize < headerLength)
    return refuse("the header runs past the end of the file");
  const std::uint8_t* header = bytes.data() + kChunkHeaderSize;
  const int format = Read16(header);
  const int trackCount = Read16(header + 2);
  const std::uint16_t division = Read16(header + 4);
  if (format > 2) return refuse(fmt::format("unknown format {}", format));
  if (format == 0 && trackCount != 1)
    return refuse(fmt::format("a format 0 file must have 1 track, the header says {}", trackCount));
  if (division & 0x8000)
    return refuse("the division is in SMPTE frames; only ticks per quarter note are supported");
  if (division == 0) return refuse("a division of 0 ticks per quarter note");
  handler.Header(format, division, trackCount);

  int tracks = 0;
  std::size_t pos = kChunkHeaderSize + headerLength;
  // A decrypted ".inc" file keeps the cipher's zero padding (up to 15 bytes) after the last chunk;
  // zeros cannot hold a track (its id is "MTrk"), so trailing zeros are never read.
  std::size_t paddingStart = bytes.size();
  while (paddingStart > pos && bytes[paddingStart - 1] == 0) --paddingStart;
  while (pos < paddingStart) {
    if (bytes.size() - pos < kChunkHeaderSize)
      return refuse(fmt::format("{} stray bytes after the last chunk", bytes.size() - pos));
    const std::uint8_t* chunk = bytes.data() + pos;
    const std::uint32_t length = Read32(chunk + 4);
    pos += kChunkHeaderSize;
    if (bytes.size() - pos < length)
      return refuse(fmt::format("a chunk of {} bytes at byte {} runs past the end of the file", length,
                                pos - kChunkHeaderSize));
    // Chunks of other types, and tracks beyond the header's count, are skipped as the file format asks.
    if (IsChunk(chunk, "MTrk") && tracks < trackCount) {
      std::string error;
      bool stopped = false;
      handler.BeginTrack(tracks, bytes.subspan(pos, length));
      TrackParser<Handler> parser(bytes.subspan(pos, length), tracks, handler);
      if (!parser.Parse(error, stopped)) return refuse(std::move(error));
      if (stopped) return MidiScanResult{{}, true};
      ++tracks;
    }
    pos += length;
  }
  if (tracks < trackCount)
    return refuse(fmt::format("the header announces {} tracks, the file holds {}", trackCount, tracks));
  return MidiScanResult{};
}

}  // namespace engine
