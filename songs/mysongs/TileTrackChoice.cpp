#include "songs/mysongs/TileTrackChoice.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <tuple>

namespace game {

namespace {

// Onsets this close together are one chord, seconds.
constexpr double kChordWindow = 0.01;
// A tile's closest neighbour may come this much early (rounding of the file's ticks), seconds.
constexpr double kGapTolerance = 0.002;

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

// The highest note of each chord, in time order.
std::vector<PartNote> Onsets(const SongPart& part) {
  std::vector<PartNote> onsets;
  for (const PartNote& note : part.notes) {
    if (!onsets.empty() && note.start - onsets.back().start < kChordWindow) {
      if (note.key > onsets.back().key)
        onsets.back() = PartNote{onsets.back().start, note.end, note.key, note.velocity};
      continue;
    }
    onsets.push_back(note);
  }
  return onsets;
}

}  // namespace

bool TileTrackChoice::NamedLikeMelody(std::string_view name) {
  const std::string lower = Lower(name);
  for (const char* word :
       {"melod", "right", "lead", "main", "tune", "vocal", "voice", "solo", "soprano", "treble"})
    if (lower.find(word) != std::string::npos) return true;
  // "RH" or "R.H." as a word of its own (not the start of "rhythm").
  std::string words;
  for (const char c : lower)
    if (c != '.') words += std::isalnum(static_cast<unsigned char>(c)) ? c : ' ';
  return (" " + words + " ").find(" rh ") != std::string::npos;
}

const char* TileTrackChoice::LevelOf(double fastestRate) {
  if (fastestRate <= kEasyRate + 1e-9) return "easy";
  if (fastestRate <= kMediumRate + 1e-9) return "medium";
  return "hard";
}

double TileTrackChoice::TileSecondsFor(const SongPart& part, double quarterNoteSeconds) {
  const std::vector<PartNote> onsets = Onsets(part);
  std::vector<double> gaps;
  for (std::size_t i = 1; i < onsets.size(); ++i) gaps.push_back(onsets[i].start - onsets[i - 1].start);
  const double shortest = 1.0 / kHardRate;
  double wanted = shortest;
  if (!gaps.empty()) {
    const auto tenth = gaps.begin() + static_cast<std::ptrdiff_t>(gaps.size() / 10);
    std::nth_element(gaps.begin(), tenth, gaps.end());
    wanted = std::max(wanted, *tenth);
  }
  // Note values from a half note down to a sixteenth.
  constexpr std::array<double, 4> kQuarters = {2.0, 1.0, 0.5, 0.25};
  for (const double quarters : kQuarters) {
    const double seconds = quarters * quarterNoteSeconds;
    if (seconds <= wanted + kGapTolerance && seconds >= shortest - 1e-9) return seconds;
  }
  // Every note value is too short (a very fast tempo) or too long (a very slow one): the nearest
  // multiple or division of the quarter note that the hard level allows.
  double seconds = quarterNoteSeconds;
  while (seconds < shortest - 1e-9) seconds *= 2.0;
  while (seconds / 2.0 >= shortest - 1e-9 && seconds > wanted + kGapTolerance) seconds /= 2.0;
  return seconds;
}

TileTrack TileTrackChoice::TilesOf(const std::vector<SongPart>& parts, std::size_t part, double tileSeconds) {
  TileTrack track;
  track.part = part;
  track.tileSeconds = tileSeconds;
  // Never closer than the hard level allows, whatever the file's rounding.
  const double closest = std::max(tileSeconds - kGapTolerance, 1.0 / kHardRate - 1e-9);
  for (const PartNote& onset : Onsets(parts[part])) {
    if (!track.tiles.empty() && onset.start - track.tiles.back().start < closest) continue;
    if (!track.tiles.empty()) {
      PartNote& previous = track.tiles.back();
      previous.end = std::min(previous.end, onset.start);
      track.fastestRate = std::max(track.fastestRate, 1.0 / (onset.start - previous.start));
    }
    track.tiles.push_back(onset);
  }
  track.level = LevelOf(track.fastestRate);
  return track;
}

std::vector<TileTrack> TileTrackChoice::Options(const std::vector<SongPart>& parts,
                                                double quarterNoteSeconds) {
  std::vector<TileTrack> options;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (parts[i].IsDrums()) {
      TileTrack drums;
      drums.part = i;
      drums.unplayable = NoTilesBecause::Drums;
      options.push_back(std::move(drums));
      continue;
    }
    TileTrack track = TilesOf(parts, i, TileSecondsFor(parts[i], quarterNoteSeconds));
    // Thinned by the hard level's limit itself (half a tile would be faster than it allows), not by
    // a long tile chosen for an uneven rhythm.
    const bool atHardLimit = track.tileSeconds / 2.0 < 1.0 / kHardRate - 1e-9;
    const double kept =
        static_cast<double>(track.tiles.size()) / static_cast<double>(Onsets(parts[i]).size());
    if (track.tiles.size() < kMinTiles)
      track.unplayable = NoTilesBecause::TooFewNotes;
    else if (atHardLimit && kept < kMinKeptShare)
      track.unplayable = NoTilesBecause::TooFast;
    options.push_back(std::move(track));
  }
  return options;
}

std::optional<TileTrack> TileTrackChoice::Choose(const std::vector<SongPart>& parts,
                                                 double quarterNoteSeconds) {
  std::vector<TileTrack> options = Options(parts, quarterNoteSeconds);
  std::erase_if(options, [](const TileTrack& t) { return !t.Playable(); });
  if (options.empty()) return std::nullopt;
  const auto rank = [&](const TileTrack& t) {
    return std::make_tuple(NamedLikeMelody(parts[t.part].name), t.fastestRate, t.tiles.size());
  };
  return *std::max_element(options.begin(), options.end(),
                           [&](const TileTrack& a, const TileTrack& b) { return rank(a) < rank(b); });
}

}  // namespace game
