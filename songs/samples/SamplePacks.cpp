/*
 * Delivers decoded clips for a sample pack, from its folder on disk or after a download. GetSample
 * registers a Waiting record, then either goes straight to Unpack or starts Download, which hands
 * its bytes to Unpack. Unpack installs and decodes, and Finish removes the record and answers its
 * callers. The record is shared by pointer and carries what the later steps need, so they are
 * static and do not depend on the SamplePacks object still existing.
 */
#include "songs/samples/SamplePacks.h"

#include <filesystem>
#include <thread>
#include <utility>

#include "data/storage/FileHelper.h"
#include "data/storage/MainThread.h"
#include "platform/core/Log.h"
#include "platform/net/HttpRequest.h"
#include "platform/storage/DiskFile.h"
#include "songs/samples/SamplePackFolder.h"

namespace game {

// One pack being fetched, shared by the download, the worker and every caller that joined it.
struct SamplePacks::Waiting {
  std::string id;
  std::vector<std::uint8_t> notes;
  std::string dataFolder;
  UnpackLimits limits;
  std::vector<Completion> callers;
  // Points into the SamplePacks object, so it may be followed only while `*alive` is true.
  std::map<std::string, std::shared_ptr<Waiting>>* inFlight = nullptr;
  std::shared_ptr<bool> alive;  // the SamplePacks that started it still exists
};

namespace {

// 4 MiB, the same figure as the default maxEntryBytes in UnpackLimits; change the two together.
constexpr engine::FileLimit kSampleFile{4ull << 20, "samples"};

}  // namespace

SamplePacks::Clips SamplePacks::LoadSampleInLocal(const std::vector<std::uint8_t>& midiNotes,
                                                  const std::string& samplePath) {
  Clips clips;
  clips.reserve(midiNotes.size());
  for (const std::uint8_t note : midiNotes) {
    const std::string path = FileHelper::GetAbsolutePath(samplePath + "/" + std::to_string(note) + ".mp3");
    const engine::FileReadResult read = engine::DiskFile::Read(path, kSampleFile);
    engine::AudioClipPtr clip;
    // A missing file gives a null clip silently, while other read errors and failed decoding also
    // log a warning. Asking for 21, 22 and 23 without a "22.mp3" gives clip, null, clip.
    if (read.bytes) {
      const auto* bytes = reinterpret_cast<const std::uint8_t*>(read.bytes->data());
      engine::AudioClipResult decoded = engine::AudioClip::Decode({bytes, read.bytes->size()}, path);
      if (decoded)
        clip = std::move(decoded.clip);
      else
        engine::Log::Warning(decoded.error);
    } else if (!read.missing) {
      engine::Log::Warning(read.error);
    }
    clips.push_back(std::move(clip));  // a note without a sample keeps its place
  }
  return clips;
}

void SamplePacks::GetSample(engine::Component& runner, std::vector<std::uint8_t> midiNotes,
                            const std::string& sampleName, const std::string& url, Completion done) {
  if (!SamplePackFolder::IsValidId(sampleName)) {
    engine::Log::Error("Not a sample pack id: \"" + sampleName + "\"");
    done(std::nullopt);
    return;
  }
  if (const auto joined = inFlight_.find(sampleName); joined != inFlight_.end()) {
    joined->second->callers.push_back(std::move(done));
    return;
  }
  auto waiting = std::make_shared<Waiting>();
  waiting->id = sampleName;
  waiting->notes = std::move(midiNotes);
  waiting->dataFolder = FileHelper::DataPath();
  waiting->limits = limits;
  waiting->callers.push_back(std::move(done));
  waiting->inFlight = &inFlight_;
  waiting->alive = alive_;
  // Registered before any work starts, so that a second request for the same pack joins this one
  // instead of fetching again.
  inFlight_[sampleName] = waiting;
  const std::string samplePath = SamplePackFolder::RelativePath(sampleName);
  if (FileHelper::ExistsDiretory(samplePath)) {
    engine::Log::Info("Exists Local");
    Unpack(waiting, std::nullopt);
    return;
  }
  const std::string address = !url.empty() && url.front() == '/' ? contentServer + url : url;
  runner.StartRoutine(Download(std::move(waiting), address));
}

// Takes its parameters by value because the coroutine outlives the call that starts it; references
// could dangle after the co_await.
engine::Routine SamplePacks::Download(std::shared_ptr<Waiting> waiting, std::string url) {
  auto request = engine::HttpRequest::Get(url);
  request->SetWebOnly().SetMaxBytes(kMaxDownloadBytes).SetStallTimeout(kStallSeconds);
  co_await request;
  if (!request->succeeded()) {
    engine::Log::Error(url + ": Error: " + request->error());
    Finish(waiting, std::nullopt);
    co_return;
  }
  Unpack(waiting, request->bytes());
}

void SamplePacks::Unpack(const std::shared_ptr<Waiting>& waiting,
                         std::optional<std::vector<std::uint8_t>> zip) {
  auto work = [waiting, zip = std::move(zip)] {
    const std::string samplePath = SamplePackFolder::RelativePath(waiting->id);
    std::optional<Clips> clips;
    // Without a zip the pack is already on disk, so only decoding remains. A failed install leaves
    // `clips` empty, which callers can tell apart from a list of null clips.
    const bool ready =
        !zip || SamplePackFolder::Install(*zip, waiting->dataFolder, waiting->id, waiting->limits);
    if (ready) clips = LoadSampleInLocal(waiting->notes, samplePath);
    // Finish has to run on the main thread: it uses the in-flight map, the alive flag and the
    // callers list without a lock, and GetSample may still be adding callers while the worker
    // decodes.
    MainThread::Do([waiting, clips = std::move(clips)] { Finish(waiting, clips); });
  };
  if (background_)
    std::thread(std::move(work)).detach();
  else
    work();
}

void SamplePacks::Finish(const std::shared_ptr<Waiting>& waiting, const std::optional<Clips>& clips) {
  // Erased before the callers run, so a callback that asks for the same pack again starts a new
  // request rather than joining a finished one.
  if (*waiting->alive) waiting->inFlight->erase(waiting->id);
  for (const Completion& caller : waiting->callers) caller(clips);
}

}  // namespace game
