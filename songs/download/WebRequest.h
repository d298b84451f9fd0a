#pragma once
// The song-file downloader: fetches a song's note file or backing track and keeps a copy in the data
// folder, so every later request for the same song reads the local copy instead of the network.
// Cached names are letters and digits only ("7FrEliseBeethoven.mid"), so no name leaves the folder.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/storage/DiskFile.h"

namespace engine {
class HttpRequest;
}  // namespace engine

namespace game {

class SongDataModel;

class WebRequest : public engine::Component {
 public:
  struct RequestResult {
    std::shared_ptr<engine::HttpRequest> request;  // status and body bytes
    std::string id;                                // the caller's id, or the cache key
    engine::AudioClipPtr audioClip;                // for "mp3" requests; plays while still decoding
    std::string fileName;                          // the cache file it came from or would go to
    bool fromCache = false;                        // read from the cache file
    bool builtIn = false;                          // read from the built-in copy
    bool cacheable = false;                        // downloaded, not forced, not yet kept
  };
  using ProgressHandler = std::function<void(float)>;
  // Receives the result, or null when the request failed.
  using CompletedHandler = std::function<void(std::shared_ptr<RequestResult>)>;

  static WebRequest* instance;

  // Where the game's own built-in copy of a cache file is (a file of its resources), or none.
  using BuiltInFinder = std::function<std::optional<std::string>(const std::string& fileName)>;
  static BuiltInFinder builtInFile;

  // Starts a fetch: the cached copy when there is one, else the built-in copy (builtInFile; read
  // where it is and never copied, so a read-only data folder still plays it), else `uri` (http or
  // https only, within the request and stall time-outs and the size limit of its kind); forceDown
  // always downloads and never writes the cache. An empty id is replaced by keyLocal. A backing
  // track is cached once it decodes; other kinds once the caller has used them (Keep). A cached
  // copy that fails to read or decode is deleted, so the next request fetches it again; a built-in
  // one that fails is passed over for the server.
  void OnRequestFile(std::string uri, std::string keyLocal, std::string extensition,
                     ProgressHandler OnProgress, CompletedHandler OnCompleted, std::string id,
                     bool forceDown);
  // A song's backing track under its cache key; nothing for no song.
  void OnRequestSongMp3(const SongDataModel* song, ProgressHandler OnProgress, CompletedHandler OnCompleted,
                        const std::string& id);
  // Writes a download the caller could use to the cache (once); false when it cannot be saved.
  static bool Keep(RequestResult& result);
  // Deletes the cached copy a result came from, when the caller could not use it.
  static void Forget(const RequestResult& result);
  static void ForgetCached(const std::string& fileName);
  // The most a download of this kind may bring ("mp3": a backing track; others: a note file).
  static engine::FileLimit LimitFor(const std::string& extensition);
  // Each download's time-outs: the whole request (a 64 MiB track at about 1 MB/s), and the longest
  // wait for its next byte (a server that takes the connection and never answers).
  double requestSeconds = 60.0;
  double stallSeconds = 10.0;

  engine::Routine IEGetFile(std::string uri, std::string keyLocal, std::string extensition,
                            ProgressHandler OnProgress, CompletedHandler OnCompleted, std::string id,
                            bool forceDown);

  // "12_Alpha_Beta" for the song 12 named Alpha by Beta.
  static std::string CacheKey(const SongDataModel& song);
  // The cache file name: the key's ASCII letters and digits, ".", the extension.
  static std::string CombineFileSong(const std::string& keyLocal, const std::string& extensition);
  // Trimmed, then every character that is not an ASCII letter or digit removed.
  static std::string ValidateFileName(const std::string& fileName);
  static bool IsFileExist(const std::string& fileName);
  // Where a request for the file would be answered from: "cache", "built-in" or "server".
  static const char* SourceOf(const std::string& fileName);
  static std::string GetLocalPath(const std::string& fileName);
  // Writes through a temporary file and a rename, so a crash never leaves a truncated copy that
  // would be served for ever; false with "Save file error: ..." on failure.
  static bool SaveFile(const std::vector<std::uint8_t>& bytes, const std::string& fileName);
  static std::string RemoveSign4VietnameseString(const std::string& str);

  void Awake() override;
  void OnDestroy() override;

 private:
  std::shared_ptr<engine::HttpRequest> NewRequest(const std::string& uri,
                                                  const std::string& extensition) const;
};

}  // namespace game
