/*
 * Runs one versioned load from built-in, device or network copy to its report. OnStartLoadData
 * settles blank addresses and built-in hits at once, and otherwise starts Run, which picks a
 * source, waits for IELoad and falls back when it fails. Each start raises loadSerial_, and Run
 * compares it after every wait, so a replaced load ends without touching the result. Subclasses
 * supply Decode, which decides whether a body counts as loaded.
 */
#include "content/loader/StorageReactive.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "content/loader/StorageNames.h"
#include "data/storage/FileHelper.h"
#include "platform/core/Log.h"
#include "platform/net/HttpRequest.h"
#include "platform/storage/Resources.h"

namespace game {

// The state of one load, kept apart from the reactive so that a newer load cannot change it. Run
// alters this copy of the option when it retries.
struct StorageReactive::Attempt {
  std::uint64_t serial = 0;
  std::string url;
  double timeout = 0;
  StorageOption option;
  std::string storageId;
  std::string localPath;
};

StorageReactive::StorageReactive(std::string prefix) : prefix_(std::move(prefix)) {}

void StorageReactive::AddCompletedListener(CompletedHandler handler) {
  completed_.push_back(std::move(handler));
}

void StorageReactive::AddProgressListener(ProgressHandler handler) {
  progress_.push_back(std::move(handler));
}

void StorageReactive::SetHeader(const std::string& key, std::string value) {
  if (!headers_) headers_ = std::make_unique<std::map<std::string, std::string>>();
  (*headers_)[key] = std::move(value);
}

std::string StorageReactive::StorageId(std::string_view url) const {
  // An unset special name becomes empty text, which makes GetStorageData use the address's own
  // file name.
  return StorageNames::PrefixStorage(prefix_,
                                     StorageNames::GetStorageData(url, specialFileName_.value_or("")));
}

std::string StorageReactive::LocalPath(std::string_view url) const {
  return FileHelper::GetAbsolutePath(StorageId(url));
}

void StorageReactive::OnStartLoadData(engine::Component& runner, std::string cloudUrl, double timeout,
                                      StorageOption option, bool clearCache) {
  auto attempt = std::make_shared<Attempt>();
  // Raised even when the load ends right here, so an older one still running goes stale.
  attempt->serial = ++loadSerial_;
  // Set before the built-in lookup, because GetResourceExtension reads it.
  cloudUrl_ = std::move(cloudUrl);
  // Without clearCache, the earlier content stays visible until this load replaces it.
  if (clearCache) receiveData_ = ReceiveData{};
  if (cloudUrl_.find_first_not_of(" \t\r\n") == std::string::npos) {
    receiveData_.loadType = LoadType::Error;
    receiveData_.message = "URL is Empty";
    Report();
    return;
  }
  attempt->url = cloudUrl_;
  attempt->timeout = timeout;
  attempt->option = option;
  attempt->storageId = StorageId(cloudUrl_);
  attempt->localPath = FileHelper::GetAbsolutePath(attempt->storageId);
  if (!option.forceCloud && !option.cloudOnly) {
    if (auto embedded = TryLoadEmbed(attempt->storageId)) {
      receiveData_.loadType = LoadType::Embed;
      receiveData_.message = "DONE";
      receiveData_.data = std::move(embedded);
      Report();
      return;
    }
  }
  runner.StartRoutine(Run(shared_from_this(), std::move(attempt)));
}

// Static with an owning `self`, so the reactive stays alive while the routine is suspended. The
// loop runs at most twice: the second pass has cloudOnly set, and there both success and failure
// return.
engine::Routine StorageReactive::Run(std::shared_ptr<StorageReactive> self,
                                     std::shared_ptr<Attempt> attempt) {
  const std::string localAddress = "file://" + attempt->localPath;
  for (;;) {
    std::error_code ec;
    // The error_code form does not throw; a path that cannot be checked counts as no device copy.
    const bool hasLocal = std::filesystem::is_regular_file(attempt->localPath, ec);
    const bool readLocal = hasLocal && !attempt->option.forceCloud && !attempt->option.cloudOnly;
    LoadResult result;
    // IELoad reads from the disk only when its address equals this one, so it must be set first.
    self->localAddress_ = localAddress;
    co_await self->IELoad(readLocal ? localAddress : attempt->url, attempt->timeout,
                          [&result](LoadResult r) { result = std::move(r); });
    if (attempt->serial != self->loadSerial_) co_return;  // a newer load replaced this one
    ReceiveData& data = self->receiveData_;
    if (result.ok) {
      data.loadType = readLocal ? LoadType::Local : LoadType::Cloud;
      data.message = "DONE";
      data.data = std::move(result.data);
      // Listeners run before the device copy is written, so they cannot rely on finding it. They
      // may also start another load, so after this only `attempt` and `result` are used.
      self->Report();
      if (!readLocal && attempt->option.needSaveLocal) {
        const engine::IoResult saved = FileHelper::SaveData2Storage(attempt->storageId, result.bytes);
        // A failed save is only logged; the load has already been reported as done.
        if (!saved) engine::Log::Error("Cannot keep a device copy of " + attempt->url + ": " + saved.error);
      }
      co_return;
    }
    if (attempt->option.cloudOnly) {
      data.loadType = LoadType::Error;
      data.message = result.error;
      self->Report();
      co_return;
    }
    if (readLocal) {
      // The device copy could not be read as this kind: download it again instead.
      engine::Log::Warning("Device copy unusable (" + result.error + "), downloading " + attempt->url);
      // Makes the next pass skip the device copy and end on failure. The built-in copy was already
      // tried before Run started. A good download then replaces the bad file if needSaveLocal is
      // set.
      attempt->option.cloudOnly = true;
      attempt->option.forceCloud = true;
      data = ReceiveData{};
      continue;
    }
    // Reached with a device copy only under forceCloud: CloudPrioritized tries the network first
    // and falls back to the file here.
    if (hasLocal) {
      LoadResult local;
      self->localAddress_ = localAddress;
      co_await self->IELoad(localAddress, attempt->timeout, [&local](LoadResult r) { local = std::move(r); });
      if (attempt->serial != self->loadSerial_) co_return;
      if (local.ok) {
        data.loadType = LoadType::Local;
        data.message = "DONE";
        data.data = std::move(local.data);
        self->Report();
        co_return;
      }
    }
    // The last resort. The message is the same whether or not a built-in copy is found, so
    // listeners should go by loadType.
    data.data = self->TryLoadEmbed(attempt->storageId);
    data.loadType = data.data ? LoadType::Embed : LoadType::Error;
    data.message = "Can't Download the file";
    self->Report();
    co_return;
  }
}

std::string StorageReactive::GetResourceExtension() const {
  const std::string extension = FileHelper::GetExtension(StorageNames::FileNameOf(cloudUrl_));
  return extension.empty() ? ".bytes" : extension;
}

// For "cover.png?v=2" and the default prefix this tries "storages/default/cover.png_v2.png", then
// the same id without the last ".png". An undecodable copy is logged and counts as none, so the
// load moves on.
std::shared_ptr<const StorageData> StorageReactive::TryLoadEmbed(const std::string& storageId) {
  std::optional<std::vector<std::uint8_t>> bytes =
      engine::Resources::LoadBytes(storageId + GetResourceExtension());
  if (!bytes) bytes = engine::Resources::LoadBytes(storageId);
  if (!bytes) return nullptr;
  auto data = Decode(*bytes);
  if (!data) engine::Log::Error(std::string("Unreadable built-in ") + KindName() + ": " + storageId);
  return data;
}

// Calls onCompleted exactly once on each path before it ends, so Run finds its result filled in
// when it resumes.
engine::Routine StorageReactive::IELoad(std::string url, double timeout, LoadCompletion onCompleted) {
  // Only the device copy this load computed is read from the disk; any other address must be a web one.
  std::shared_ptr<engine::HttpRequest> request;
  if (url == localAddress_) {
    request = engine::HttpRequest::GetLocalFile(url.substr(std::string_view("file://").size()));
  } else {
    request = engine::HttpRequest::Get(url);
    request->SetWebOnly();
  }
  request->SetTimeout(timeout).SetMaxBytes(maxBytes_);
  if (SendsHeaders() && headers_)
    for (const auto& [key, value] : *headers_) request->SetHeader(key, value);
  request->Send();
  while (!request->isDone()) {
    ReportProgress(request->downloadProgress());
    co_await engine::NextFrame();
  }
  LoadResult result;
  if (!request->succeeded()) {
    result.error = request->error();
    onCompleted(std::move(result));
    co_return;
  }
  result.data = Decode(request->bytes());
  if (!result.data) {
    // A truncated or foreign body is a failure, and is never kept as a device copy.
    result.error = std::string("Unreadable ") + KindName() + ": " + url;
    onCompleted(std::move(result));
    co_return;
  }
  ReportProgress(1.0f);
  result.ok = true;
  // The raw bytes are handed over only after decoding succeeded; Run saves them as the device
  // copy.
  result.bytes = request->bytes();
  onCompleted(std::move(result));
}

void StorageReactive::Report() {
  // A listener added during a report is first called at the next one.
  const std::vector<CompletedHandler> handlers = completed_;  // a handler may add listeners
  for (const CompletedHandler& handler : handlers) handler(*this);
}

void StorageReactive::ReportProgress(float progress) {
  // Copied because adding a listener could reallocate the vector during the loop.
  const std::vector<ProgressHandler> handlers = progress_;
  for (const ProgressHandler& handler : handlers) handler(progress);
}

}  // namespace game
