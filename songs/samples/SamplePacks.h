#pragma once
// Gets an instrument's samples: the pack folder "Samples/<id>" when it exists ("Exists Local"),
// else the pack downloaded once (at most 32 MiB, failing after 20 s without a byte) and installed
// whole by SamplePackFolder. Unpacking and decoding run on a worker thread; the answer comes on the
// main thread (MainThread::Do). A request for a pack already in flight joins it.
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "songs/samples/zipit.h"

namespace game {

class SamplePacks {
 public:
  using Clips = std::vector<engine::AudioClipPtr>;
  // The clips in the order of the notes asked for (null where a note has no sample), or none.
  using Completion = std::function<void(std::optional<Clips>)>;

  static constexpr std::uint64_t kMaxDownloadBytes = 32ull << 20;
  static constexpr double kStallSeconds = 20;

  // Where addresses starting with "/" are (the content server).
  std::string contentServer;
  UnpackLimits limits;

  // `runner` runs the download; `done` is called once, on the main thread.
  SamplePacks() = default;
  ~SamplePacks() { *alive_ = false; }
  SamplePacks(const SamplePacks&) = delete;
  SamplePacks& operator=(const SamplePacks&) = delete;

  void GetSample(engine::Component& runner, std::vector<std::uint8_t> midiNotes,
                 const std::string& sampleName, const std::string& url, Completion done);

  // Off: unpacking and decoding run on the calling (main) thread, and the answer still comes by
  // MainThread::Do on the next frame. Headless runs turn it off, so a pack is in at the same frame
  // on every machine.
  static void SetBackgroundWork(bool enabled) { background_ = enabled; }

  // Decodes "<dataFolder>/<samplePath>/<note>.mp3" for each note, in order (any thread).
  static Clips LoadSampleInLocal(const std::vector<std::uint8_t>& midiNotes, const std::string& samplePath);

 private:
  struct Waiting;
  static engine::Routine Download(std::shared_ptr<Waiting> waiting, std::string url);
  // On a worker thread: installs `zip` (none: the pack is on the device already) and decodes.
  static void Unpack(const std::shared_ptr<Waiting>& waiting, std::optional<std::vector<std::uint8_t>> zip);
  static void Finish(const std::shared_ptr<Waiting>& waiting, const std::optional<Clips>& clips);

  static inline std::atomic<bool> background_{true};
  std::map<std::string, std::shared_ptr<Waiting>> inFlight_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace game
