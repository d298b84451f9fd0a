#pragma once
// A loader of one remote file at a time (bytes, an audio clip or a picture) that keeps a versioned
// copy on the device. A load reads the copy built into the app (resources under
// "storages/<prefix>/"), else the device copy, else the network, as its StorageOption says, and ends
// in exactly one completion report: also on failure, and possibly before OnStartLoadData returns.
// Make reactives with std::make_shared: a running load holds its reactive.
//
//   auto cover = std::make_shared<TextureStorageReactive>();
//   cover->SetFileName("Covers/MySong_TheBand");
//   cover->AddCompletedListener([](StorageReactive& r) { Show(r.receiveData()); });
//   cover->OnStartLoadData(*runner, url, 30, StorageOption::Normal, true);
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/loader/StorageTypes.h"
#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace game {

class StorageReactive : public std::enable_shared_from_this<StorageReactive> {
 public:
  static constexpr std::string_view STORAGE_PARENT = "storages";
  // Outside replies larger than this fail (a cover or a clip is far smaller).
  static constexpr std::uint64_t kDefaultMaxBytes = 32ull * 1024 * 1024;

  using CompletedHandler = std::function<void(StorageReactive&)>;
  using ProgressHandler = std::function<void(float)>;

  explicit StorageReactive(std::string prefix = "default");
  virtual ~StorageReactive() = default;
  StorageReactive(const StorageReactive&) = delete;
  StorageReactive& operator=(const StorageReactive&) = delete;

  // Listeners are chained: each one is called once per load, in the order they were added.
  void AddCompletedListener(CompletedHandler handler);
  void AddProgressListener(ProgressHandler handler);

  // Starts a load, run by routines of `runner` (a load stops without a report if `runner` goes).
  // `timeout` is in seconds per request; `clearCache` starts from a fresh result.
  void OnStartLoadData(engine::Component& runner, std::string cloudUrl, double timeout, StorageOption option,
                       bool clearCache);

  void SetFileName(std::string name) { specialFileName_ = std::move(name); }
  // Request headers (sent by the picture loader only); adds or replaces.
  void SetHeader(const std::string& key, std::string value);
  void SetMaxBytes(std::uint64_t bytes) { maxBytes_ = bytes; }

  const std::string& cloudUrl() const { return cloudUrl_; }
  const std::string& prefix() const { return prefix_; }
  const ReceiveData& receiveData() const { return receiveData_; }
  // The storage id of an address for this loader: "storages/<prefix>/<name>_v<version>".
  std::string StorageId(std::string_view url) const;
  // The device copy of an address: the storage id under the app's data folder.
  std::string LocalPath(std::string_view url) const;

 protected:
  // What one request gave: the content, or the error text.
  struct LoadResult {
    bool ok = false;
    std::string error;
    std::vector<std::uint8_t> bytes;
    std::shared_ptr<const StorageData> data;
  };
  using LoadCompletion = std::function<void(LoadResult)>;

  // The extension of the address (".png"), or ".bytes" when it has none.
  virtual std::string GetResourceExtension() const;
  // The built-in copy, or none.
  virtual std::shared_ptr<const StorageData> TryLoadEmbed(const std::string& storageId);
  // The waiting step that loads one address, reporting progress each frame.
  virtual engine::Routine IELoad(std::string url, double timeout, LoadCompletion onCompleted);
  // The content made from downloaded or read bytes, or none when they are not this loader's kind.
  virtual std::shared_ptr<const StorageData> Decode(const std::vector<std::uint8_t>& bytes) = 0;
  virtual bool SendsHeaders() const { return false; }
  virtual const char* KindName() const = 0;  // for errors: "picture", "audio clip"

 private:
  struct Attempt;
  static engine::Routine Run(std::shared_ptr<StorageReactive> self, std::shared_ptr<Attempt> attempt);
  void Report();
  void ReportProgress(float progress);

  std::string prefix_;
  std::optional<std::string> specialFileName_;
  std::string cloudUrl_;
  std::string localAddress_;  // "file://" + the device copy of the current load
  ReceiveData receiveData_;
  std::unique_ptr<std::map<std::string, std::string>> headers_;  // made on first use
  std::vector<CompletedHandler> completed_;
  std::vector<ProgressHandler> progress_;
  std::uint64_t maxBytes_ = kDefaultMaxBytes;
  std::uint64_t loadSerial_ = 0;  // a newer load makes an older one's report stale
};

}  // namespace game
