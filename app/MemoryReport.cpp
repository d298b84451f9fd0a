#include "app/MemoryReport.h"

#include <algorithm>
#include <cmath>

#include "gameplay/GamePlayCtrl.h"
#include "gameplay/notes/NoteGroup.h"
#include "platform/audio/AudioClip.h"
#include "platform/render/Texture.h"

namespace app {
namespace {

// A shared note: the object and its control block, which make_shared puts in one allocation.
constexpr std::int64_t kSharedNoteBytes = sizeof(game::NoteData) + 16;

double MiB(std::int64_t bytes) {
  return std::round(static_cast<double>(bytes) / (1024.0 * 1024.0) * 100.0) / 100.0;
}

std::int64_t CurrentNoteBytes() {
  const game::GamePlayCtrl* ctrl = game::GamePlayCtrl::instance;
  return ctrl ? MemoryReport::NoteDataBytes(ctrl->builder.list_group_notes) : 0;
}

}  // namespace

std::int64_t MemoryReport::NoteDataBytes(const std::vector<game::NoteGroup>& groups) {
  std::int64_t bytes = static_cast<std::int64_t>(groups.capacity() * sizeof(game::NoteGroup));
  const game::NoteData* previous = nullptr;
  for (const game::NoteGroup& g : groups) {
    // Twins sit next to each other and share the main note: count it once.
    if (g.mainNote && g.mainNote.get() != previous) bytes += kSharedNoteBytes;
    previous = g.mainNote.get();
    if (g.notes)
      bytes += static_cast<std::int64_t>(g.notes->capacity() * sizeof(game::NoteRef)) +
               static_cast<std::int64_t>(g.notes->size()) * kSharedNoteBytes;
  }
  return bytes;
}

void MemoryReport::Sample() {
  const std::int64_t clips = engine::AudioClip::LiveBytes();
  const std::int64_t notes = CurrentNoteBytes();
  peakClipBytes_ = std::max(peakClipBytes_, clips);
  peakNoteBytes_ = std::max(peakNoteBytes_, notes);
  peakTotal_ = std::max(peakTotal_, engine::Texture::LiveBytes() + clips + notes);
}

nlohmann::ordered_json MemoryReport::ToJson() const {
  nlohmann::ordered_json j;
  j["texturesPeakMiB"] = MiB(engine::Texture::PeakBytes());
  j["audioClipsPeakMiB"] = MiB(peakClipBytes_);
  j["noteDataPeakMiB"] = MiB(peakNoteBytes_);
  j["ownPeakMiB"] = MiB(peakTotal_);
  j["texturesNowMiB"] = MiB(engine::Texture::LiveBytes());
  j["audioClipsNowMiB"] = MiB(engine::AudioClip::LiveBytes());
  return j;
}

}  // namespace app
