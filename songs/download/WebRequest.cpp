/*
 * Fetches song files for the game, taking each from the device cache, a built-in copy or the
 * server, in that order. OnRequestFile starts the routine IEGetFile, which waits frame by frame,
 * reports progress and ends by giving OnCompleted a result, or null on failure. An mp3 is decoded
 * first and saved only if that works. For other kinds the caller decides, saving a good download
 * with Keep or dropping a bad cached copy with Forget. Cache file names come from CombineFileSong,
 * so lookup, saving and removal agree on them.
 */
#include "songs/download/WebRequest.h"

#include <cctype>
#include <filesystem>
#include <string_view>

#include "data/records/SongDataModel.h"
#include "data/storage/FileHelper.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Routine.h"
#include "platform/core/Scene.h"
#include "platform/net/HttpRequest.h"
#include "platform/storage/DiskFile.h"
#include "songs/download/VietnameseSigns.h"

namespace game {

using engine::Log;

WebRequest* WebRequest::instance = nullptr;
// Optional hook that gives the path of a built-in copy for a cache file name, or nothing; it is
// tested before each call.
WebRequest::BuiltInFinder WebRequest::builtInFile;

namespace {

// Compares ranges directly, so negative char values, such as UTF-8 bytes where char is signed, are
// simply refused; std::isalnum has undefined behaviour for them.
bool IsAsciiAlnum(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

std::string_view TrimSpace(std::string_view s) {
  const auto first = s.find_first_not_of(" \t\r\n\v\f");
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t\r\n\v\f") - first + 1);
}

}  // namespace

// The component that woke last becomes the instance, and its game object outlives scene changes.
void WebRequest::Awake() {
  instance = this;
  engine::SceneManager::DontDestroyOnLoad(gameObject());
}

void WebRequest::OnDestroy() {
  // A newer component may have taken over already, and its registration must survive this one's
  // end.
  if (instance == this) instance = nullptr;
}

// Id 7, name "My Song" and no author give "7_My Song_", which CombineFileSong turns into
// "7MySong.mp3". Changing this format would leave files cached earlier unfound.
std::string WebRequest::CacheKey(const SongDataModel& song) {
  return std::to_string(song.id) + "_" + song.songName.value_or("") + "_" + song.author.value_or("");
}

std::string WebRequest::CombineFileSong(const std::string& keyLocal, const std::string& extensition) {
  return ValidateFileName(keyLocal) + "." + extensition;
}

// Keeps ASCII letters and digits only, so slashes and dots cannot lead out of the data folder.
// Accented letters are dropped, not folded: "7_Đường ca_" becomes "7ngca".
std::string WebRequest::ValidateFileName(const std::string& fileName) {
  std::string out;
  for (char c : TrimSpace(fileName))
    if (IsAsciiAlnum(c)) out.push_back(c);
  return out;
}

// The error_code overload does not throw on a file system error; a missing path, a folder or such
// an error all count as no file.
bool WebRequest::IsFileExist(const std::string& fileName) {
  std::error_code error;
  return std::filesystem::is_regular_file(GetLocalPath(fileName), error);
}

// Follows the order IEGetFile uses when a download is not forced.
const char* WebRequest::SourceOf(const std::string& fileName) {
  if (IsFileExist(fileName)) return "cache";
  return builtInFile && builtInFile(fileName) ? "built-in" : "server";
}

std::string WebRequest::GetLocalPath(const std::string& fileName) {
  return FileHelper::DataPath() + "/" + fileName;
}

bool WebRequest::SaveFile(const std::vector<std::uint8_t>& bytes, const std::string& fileName) {
  const auto result = engine::DiskFile::WriteAtomically(
      GetLocalPath(fileName), std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  if (!result) {
    Log::Error("Save file error: " + result.error);
    return false;
  }
  return true;
}

std::string WebRequest::RemoveSign4VietnameseString(const std::string& str) {
  return VietnameseSigns::Fold(str);
}

void WebRequest::OnRequestFile(std::string uri, std::string keyLocal, std::string extensition,
                               ProgressHandler OnProgress, CompletedHandler OnCompleted, std::string id,
                               bool forceDown) {
  StartRoutine(IEGetFile(std::move(uri), std::move(keyLocal), std::move(extensition), std::move(OnProgress),
                         std::move(OnCompleted), std::move(id), forceDown));
}

// With a null song nothing starts and OnCompleted is not called. An empty id is replaced by the
// cache key.
void WebRequest::OnRequestSongMp3(const SongDataModel* song, ProgressHandler OnProgress,
                                  CompletedHandler OnCompleted, const std::string& id) {
  if (!song) return;
  const std::string key = CacheKey(*song);
  OnRequestFile(song->urlSongFile.value_or(""), key, "mp3", std::move(OnProgress), std::move(OnCompleted),
                id.empty() ? key : id, false);
}

std::shared_ptr<engine::HttpRequest> WebRequest::NewRequest(const std::string& uri,
                                                            const std::string& extensition) const {
  auto request = engine::HttpRequest::Get(uri);
  // Song addresses come from the catalogue, which comes from outside: only the web, and only
  // within the limits a note file or a backing track is read with from the disk.
  request->SetWebOnly();
  request->SetTimeout(requestSeconds);
  request->SetStallTimeout(stallSeconds);
  request->SetMaxBytes(LimitFor(extensition).bytes);
  return request;
}

// Every extension other than exactly "mp3" gets the note file limit.
engine::FileLimit WebRequest::LimitFor(const std::string& extensition) {
  return extensition == "mp3" ? engine::file_limits::kBackingTrack : engine::file_limits::kNoteFile;
}

// Also true when there is nothing to save: a cached, built-in or forced result, or one already
// given to Keep.
bool WebRequest::Keep(RequestResult& result) {
  if (!result.cacheable || !result.request) return true;
  result.cacheable = false;  // once
  return SaveFile(result.request->bytes(), result.fileName);
}

// Does nothing unless the result was read from the cache, so a fresh download or a built-in copy
// is unaffected.
void WebRequest::Forget(const RequestResult& result) {
  if (!result.fromCache) return;
  ForgetCached(result.fileName);
}

// remove returns false without an error when the file is already gone, so that case passes
// silently.
void WebRequest::ForgetCached(const std::string& fileName) {
  std::error_code error;
  if (std::filesystem::remove(GetLocalPath(fileName), error))
    Log::Warning("Removed the cached " + fileName +
                 ", which cannot be used: the next request fetches it again");
  else if (error)
    Log::Error("Cannot remove the unusable cached " + fileName + ": " + error.message());
}

// Takes its parameters by value because the routine goes on after the caller has returned, when
// references could dangle.
engine::Routine WebRequest::IEGetFile(std::string uri, std::string keyLocal, std::string extensition,
                                      ProgressHandler OnProgress, CompletedHandler OnCompleted,
                                      std::string id, bool forceDown) {
  const std::string fileLocalName = CombineFileSong(keyLocal, extensition);
  const std::string requestId = id.empty() ? keyLocal : id;
  const bool fromCache = !forceDown && IsFileExist(fileLocalName);
  std::optional<std::string> builtIn;
  // The hook is asked only when no cached copy exists, so a cached download takes precedence over
  // the built-in file.
  if (!forceDown && !fromCache && builtInFile) builtIn = builtInFile(fileLocalName);
  auto result = std::make_shared<RequestResult>(
      RequestResult{nullptr, requestId, nullptr, fileLocalName, fromCache, builtIn.has_value(), false});
  std::string failure;
  // At most twice: a built-in copy that cannot be used is passed over for the server.
  for (;;) {
    std::shared_ptr<engine::HttpRequest> request;
    if (result->fromCache || result->builtIn) {
      const std::string path = result->fromCache ? GetLocalPath(fileLocalName) : *builtIn;
      Log::Info(path + " ---- type : " + extensition);
      request = engine::HttpRequest::GetLocalFile(path);
      request->SetMaxBytes(LimitFor(extensition).bytes);
    } else {
      Log::Info(uri + " ---- type : " + extensition);
      request = NewRequest(uri, extensition);
    }
    request->Send();
    while (!request->isDone()) {
      if (OnProgress) OnProgress(request->downloadProgress());
      // Gives control back until the next frame, so the game keeps running during the transfer.
      co_await engine::NextFrame();
    }
    // The result holds on to the request, so its bytes are still there when the caller uses Keep
    // later.
    result->request = request;
    // Only an unforced download may be saved; a forced one leaves the existing cached copy as it
    // is.
    result->cacheable = !result->fromCache && !result->builtIn && !forceDown;
    failure = request->succeeded() ? std::string() : request->error();
    if (failure.empty() && extensition == "mp3") {
      // A body that does not decode would otherwise be cached and fail on every later request. The
      // clip is handed over after its first seconds; the rest decodes on a worker thread.
      auto decoded = engine::AudioClip::Stream(request->bytes(), fileLocalName);
      if (decoded.clip)
        result->audioClip = std::move(decoded.clip);
      else
        failure = "cannot decode " + fileLocalName + ": " + decoded.error;
    }
    // If a built-in mp3 does not decode, the first pass clears builtIn and the second asks the
    // server, where the loop ends either way. A failing cached copy ends it at once, without
    // asking the server in this request.
    if (failure.empty() || !result->builtIn) break;
    Log::Error("The built-in " + fileLocalName + " cannot be used (" + failure + "): asking the server");
    result->builtIn = false;
  }
  if (!failure.empty()) {
    Log::Error("Error: " + failure);
    // A cached copy that cannot be read or decoded would fail the same way every time.
    if (fromCache) ForgetCached(fileLocalName);
    if (OnCompleted) OnCompleted(nullptr);
    co_return;
  }
  // The polling loop stops once the request is done and may never have reported the full value, so
  // it is sent here, on success only.
  if (OnProgress) OnProgress(1.0f);
  // A backing track is checked here (it decodes); other kinds are checked by the caller, which
  // keeps a download with Keep once it has used it.
  if (extensition == "mp3") Keep(*result);
  if (OnCompleted) OnCompleted(result);
}

}  // namespace game
