#include "gameplay/notes/TilePlan.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "platform/core/Log.h"

namespace game {

namespace {

// Ticks of a tile length, halves to the even neighbour. A length past the 32-bit range (only a
// JSON file with absurd times gets there) saturates rather than overflowing.
std::int32_t RoundTicks(float ticks) {
  const float rounded = std::nearbyint(ticks);
  if (std::isnan(rounded)) return 0;
  constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
  if (rounded >= static_cast<float>(kMax)) return kMax;
  if (rounded <= static_cast<float>(std::numeric_limits<std::int32_t>::min()))
    return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(rounded);
}

void AppendSpan(std::vector<std::uint32_t>& order, const NoteTrackSpan& track) {
  for (std::uint32_t i = track.begin; i < track.end; ++i) order.push_back(i);
}

std::vector<std::uint32_t> Combined(const TilePlanner::Song& song) {
  std::vector<std::uint32_t> order;
  std::size_t count = 0;
  for (const NoteTrackSpan& track : song.tracks)
    if (track.Count() >= TilePlanner::kMinNotesToCombine) count += track.Count();
  order.reserve(count);
  for (const NoteTrackSpan& track : song.tracks)
    if (track.Count() >= TilePlanner::kMinNotesToCombine) AppendSpan(order, track);
  return order;
}

void PlanOneTilePerNote(const std::vector<std::uint32_t>& sorted, TilePlan& plan) {
  plan.rule = TilePlan::Rule::OneTilePerNote;
  plan.tiles.reserve(sorted.size());
  for (const std::uint32_t note : sorted) plan.tiles.push_back(TilePlan::Tile{note, 0});
}

// Each tile takes the pool notes no earlier tile took that start by its limit (0.07 s before it
// ends). Every note at or below the highest limit so far is taken, so with the pool in time order a
// tile's notes are the next run of it, put back in pool order: n log n instead of a scan per tile.
void PlanTileTrack(const TilePlanner::Song& song, TilePlan& plan) {
  std::size_t tileTrack = song.tracks.size() - 1;
  for (std::size_t i = 0; i < song.tracks.size(); ++i)
    if (song.tracks[i].name == "Note" || song.tracks[i].name == "View") tileTrack = i;

  // The pool first: its sort needs room for a second copy, best taken before the tiles' list is made.
  std::vector<std::uint32_t> pool;
  pool.reserve(song.notes.size() - song.tracks[tileTrack].Count());
  for (std::size_t i = 0; i < song.tracks.size(); ++i)
    if (i != tileTrack) AppendSpan(pool, song.tracks[i]);
  // Indices grow with track order, so sorting a run by index puts it back in pool order.
  std::vector<std::uint32_t> byTime = TilePlanner::SortedByTime(song.notes, std::move(pool));
  std::vector<std::uint32_t> tiles;
  tiles.reserve(song.tracks[tileTrack].Count());
  AppendSpan(tiles, song.tracks[tileTrack]);
  tiles = TilePlanner::SortedByTime(song.notes, std::move(tiles));

  plan.rule = TilePlan::Rule::TileTrack;
  plan.tiles.reserve(tiles.size());
  std::size_t taken = 0;
  for (const std::uint32_t tile : tiles) {
    const NoteTiming& main = song.notes[tile];
    const float limit = main.timeAppear + song.Duration(tile) - TilePlanner::kInsideNoteMargin;
    std::size_t end = taken;
    while (end < byTime.size() && song.notes[byTime[end]].timeAppear <= limit) ++end;
    plan.tiles.push_back(TilePlan::Tile{tile, static_cast<std::uint32_t>(taken)});
    std::sort(byTime.begin() + static_cast<std::ptrdiff_t>(taken),
              byTime.begin() + static_cast<std::ptrdiff_t>(end));
    taken = end;
  }
  plan.members = std::move(byTime);
  plan.membersUsed = static_cast<std::uint32_t>(taken);
}

}  // namespace

std::span<const std::uint32_t> TilePlan::Members(std::size_t tile) const {
  const std::uint32_t end = tile + 1 < tiles.size() ? tiles[tile + 1].firstMember : membersUsed;
  return std::span(members).subspan(tiles[tile].firstMember, end - tiles[tile].firstMember);
}

float TilePlan::TimeAppearGroup(std::size_t tile, std::span<const NoteTiming> notes) const {
  if (rule == Rule::AutoGroup) return placeholders[tiles[tile].main].timeAppear;
  const std::span<const std::uint32_t> sounding = Members(tile);
  if (rule == Rule::OneTilePerNote || sounding.empty()) return 0.0f;
  float earliest = notes[sounding.front()].timeAppear;
  for (const std::uint32_t note : sounding) earliest = std::min(earliest, notes[note].timeAppear);
  return earliest;
}

std::vector<std::uint32_t> TilePlanner::SortedByTime(std::span<const NoteTiming> notes,
                                                     std::vector<std::uint32_t> order) {
  const auto earlier = [notes](std::uint32_t a, std::uint32_t b) {
    return notes[a].timeAppear < notes[b].timeAppear;
  };
  // A track lists its notes as they end, so in start order each is at most a few places off (the
  // notes it overlaps): insertion sorts the list into runs in one pass over it, reading the notes
  // nearly in memory order. A note that belongs further back than kMaxShift places (the next track
  // of the list, or a far from sorted one) starts a new run; the runs are then merged pairwise, so
  // no list costs more than kMaxShift steps a note plus a merge sort.
  constexpr std::size_t kMaxShift = 32;
  std::vector<std::size_t> runs = {0};
  for (std::size_t i = 1; i < order.size(); ++i) {
    const std::uint32_t note = order[i];
    const std::size_t limit = std::max(runs.back(), i - std::min(i, kMaxShift));
    std::size_t j = i;
    while (j > limit && earlier(note, order[j - 1])) --j;
    if (j == limit && j > runs.back() && earlier(note, order[j - 1])) {
      runs.push_back(i);
      continue;
    }
    std::copy_backward(order.begin() + static_cast<std::ptrdiff_t>(j),
                       order.begin() + static_cast<std::ptrdiff_t>(i),
                       order.begin() + static_cast<std::ptrdiff_t>(i) + 1);
    order[j] = note;
  }
  runs.push_back(order.size());
  // Merged in place, neighbours pairwise: the merge borrows room for the shorter run only (a third
  // of a three-track pool, where a second array of the whole list took as much again as the list).
  while (runs.size() > 2) {
    std::vector<std::size_t> next;
    for (std::size_t r = 0; r + 1 < runs.size(); r += 2) {
      const std::size_t endRun = std::min(r + 2, runs.size() - 1);
      // Stable: a note of the first run goes before an equal one of the second.
      std::inplace_merge(order.begin() + static_cast<std::ptrdiff_t>(runs[r]),
                         order.begin() + static_cast<std::ptrdiff_t>(runs[r + 1]),
                         order.begin() + static_cast<std::ptrdiff_t>(runs[endRun]), earlier);
      next.push_back(runs[r]);
    }
    next.push_back(order.size());
    runs.swap(next);
  }
  return order;
}

bool TilePlanner::AutoGroup(std::span<const NoteTiming> notes, std::vector<std::uint32_t> order,
                            float tickDuration, std::int32_t tickPerTile, TilePlan& plan,
                            std::string& error) {
  if (order.empty()) {
    error = "no notes to group into tiles";
    return false;
  }
  plan.rule = TilePlan::Rule::AutoGroup;
  const float time2BreakNote = tickDuration * static_cast<float>(tickPerTile) * kGroupWindowOfTile;
  float earliest = notes[order.front()].timeAppear;
  for (const std::uint32_t i : order) earliest = std::min(earliest, notes[i].timeAppear);
  const bool shifted = earliest > kMaxLeadingSilence;
  plan.shift = shifted ? earliest - kFirstNoteTime : 0.0f;
  const auto start = [&](std::uint32_t i) {
    return shifted ? notes[i].timeAppear - plan.shift : notes[i].timeAppear;
  };

  // The list is sorted, so the notes within the window of the earliest remaining one are always
  // the next run of the list: one pass instead of a filtered scan of the rest per group.
  //   A tile reaches up to the next one; the last keeps one tile's length.
  //   A group holding a short note (half a tile or less) gets a silent twin right after it, which
  //   the placement turns into a two-tile row; the last group never does.
  const std::int32_t shortNoteTicks = tickPerTile / 2;
  const TilePlan::Placeholder normal{-1.0f, static_cast<float>(tickPerTile) * tickDuration, tickPerTile};
  plan.tiles.reserve(plan.tiles.size() + order.size());
  for (std::size_t first = 0; first < order.size();) {
    const float t0 = start(order[first]);
    if (!plan.placeholders.empty()) {
      TilePlan::Placeholder& previous = plan.placeholders.back();
      previous.duration = t0 - previous.timeAppear;
      previous.totalTick = RoundTicks(previous.duration / tickDuration);
    }
    const auto main = static_cast<std::uint32_t>(plan.placeholders.size());
    plan.placeholders.push_back(normal);
    plan.placeholders.back().timeAppear = t0;
    bool hasShortNote = false;
    std::size_t next = first;
    do {  // the first note always belongs to its own group
      hasShortNote = hasShortNote || notes[order[next]].totalTick <= shortNoteTicks;
      ++next;
    } while (next < order.size() && std::fabs(start(order[next]) - t0) <= time2BreakNote);
    plan.tiles.push_back(TilePlan::Tile{main, static_cast<std::uint32_t>(first)});
    if (hasShortNote && next < order.size())
      plan.tiles.push_back(TilePlan::Tile{main, static_cast<std::uint32_t>(next)});
    first = next;
  }
  plan.membersUsed = static_cast<std::uint32_t>(order.size());
  plan.members = std::move(order);
  engine::Log::Info("notes left after grouping : 0");
  return true;
}

bool TilePlanner::Plan(const Song& song, std::int32_t tickPerTile, bool isMidiSound, TilePlan& plan,
                       std::string& error) {
  plan = TilePlan{};
  // Below one tick a tile has no height and the grouping window no width (or a negative one,
  // which would never close a group).
  if (tickPerTile < 1) {
    error = fmt::format("tickPerTile of {}; it must be at least 1", tickPerTile);
    return false;
  }
  // Tracks shorter than kMinNotesToCombine are left out as noise (count-ins, a stray chord); a
  // file made only of them has notes but none to play, and the message must say so.
  std::string whyNoNotes;
  if (isMidiSound && song.tracks.size() >= 3 && song.tracks.back().Count() > 0) {
    PlanTileTrack(song, plan);
  } else {
    std::vector<std::uint32_t> notes;
    if (!isMidiSound) {
      const auto main = std::find_if(song.tracks.begin(), song.tracks.end(),
                                     [](const NoteTrackSpan& t) { return t.name == "main"; });
      if (main != song.tracks.end()) engine::Log::Info(fmt::format("has main track : {}", main->Count()));
      if (main != song.tracks.end() && main->Count() > 0) AppendSpan(notes, *main);
    }
    if (notes.empty()) notes = Combined(song);
    if (notes.empty() && std::any_of(song.tracks.begin(), song.tracks.end(),
                                     [](const NoteTrackSpan& t) { return t.Count() > 0; }))
      whyNoNotes = fmt::format(": every track has fewer than {} notes", kMinNotesToCombine);
    notes = SortedByTime(song.notes, std::move(notes));
    if (!isMidiSound) {
      PlanOneTilePerNote(notes, plan);
    } else if (!AutoGroup(song.notes, std::move(notes), song.tickDuration, tickPerTile, plan, error)) {
      error += whyNoNotes;
      return false;
    }
  }
  if (plan.tiles.empty()) {
    error = "the song has no notes to make tiles from" + whyNoNotes;
    return false;
  }
  return true;
}

}  // namespace game
