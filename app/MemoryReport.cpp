/*
 * Measures the game's own memory and turns it into JSON for the run report. Sample reads the live
 * bytes of textures, clips and notes, raises the stored peaks and updates the current screen's
 * entry. ToJson converts those results to MiB; the texture peak is the exception, as Texture
 * supplies it directly.
 */
#include "app/MemoryReport.h"

#include <algorithm>
#include <cmath>

#include "gameplay/GamePlayCtrl.h"
#include "gameplay/notes/NoteGroup.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/Texture.h"

namespace app {
namespace {

// A shared note: the object and its control block, which make_shared puts in one allocation.
constexpr std::int64_t kSharedNoteBytes = sizeof(game::NoteData) + 16;

// Rounds to two decimals: 1,572,864 bytes give 1.5, and 5,242 bytes or fewer give 0.
double MiB(std::int64_t bytes) {
  return std::round(static_cast<double>(bytes) / (1024.0 * 1024.0) * 100.0) / 100.0;
}

std::int64_t CurrentNoteBytes() {
  const game::GamePlayCtrl* ctrl = game::GamePlayCtrl::instance;
  return ctrl ? MemoryReport::NoteDataBytes(ctrl->builder.list_group_notes) : 0;
}

}  // namespace

// Lists count by capacity, since reserved slots take memory too.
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
  const std::int64_t textures = engine::Texture::LiveBytes();
  // The peak of the sum, not the sum of the peaks: textures 30 and clips 10 in one frame, then 5
  // and 20, give 40, not 50.
  peakTotal_ = std::max(peakTotal_, textures + clips + notes);
  const std::string& scene = engine::SceneManager::ActiveScene().name();
  // Only a change of scene opens an entry, so showing A, B, A gives three.
  if (screens_.empty() || screens_.back().scene != scene) screens_.push_back({scene});
  screens_.back().peakBytes = std::max(screens_.back().peakBytes, textures);
  screens_.back().lastBytes = textures;
}

nlohmann::ordered_json MemoryReport::ToJson() const {
  nlohmann::ordered_json j;
  j["texturesPeakMiB"] = MiB(engine::Texture::PeakBytes());
  j["audioClipsPeakMiB"] = MiB(peakClipBytes_);
  j["noteDataPeakMiB"] = MiB(peakNoteBytes_);
  j["ownPeakMiB"] = MiB(peakTotal_);
  j["texturesNowMiB"] = MiB(engine::Texture::LiveBytes());
  j["audioClipsNowMiB"] = MiB(engine::AudioClip::LiveBytes());
  // This refers into j, whose ordered object keeps its members in a vector: adding a key to j
  // while the reference is in use could leave it dangling.
  nlohmann::ordered_json& screens = j["screens"] = nlohmann::ordered_json::array();
  for (const ScreenTextures& screen : screens_)
    screens.push_back({{"scene", screen.scene},
                       {"texturesPeakMiB", MiB(screen.peakBytes)},
                       {"texturesLastMiB", MiB(screen.lastBytes)}});
  return j;
}

}  // namespace app
