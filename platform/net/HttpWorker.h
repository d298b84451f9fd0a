#pragma once
// The one thread that runs every web request, on a libcurl multi handle. The main thread hands it
// transfers through a locked queue (the only lock between the two) and sees them end by polling
// each transfer's `finished` flag.
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/net/HttpTransfer.h"

namespace engine {

class HttpWorker {
 public:
  // The worker, started on first use and stopped when the program ends.
  static HttpWorker& Instance();
  ~HttpWorker();
  HttpWorker(const HttpWorker&) = delete;
  HttpWorker& operator=(const HttpWorker&) = delete;

  void Submit(std::shared_ptr<HttpTransfer> transfer);
  // Makes the worker look at its transfers now (after an abort was requested).
  void Wake();

 private:
  struct Active;
  HttpWorker();
  void Run();
  void Start(std::shared_ptr<HttpTransfer> transfer);
  void Finish(Active& active, int curlCode);
  void ReapFinished();
  // Ends the transfers that received nothing for their stall time; returns how long the worker may
  // sleep before the next one is due (at most its idle poll).
  int EndStalled();

  void* multi_ = nullptr;  // CURLM*, kept out of this header so users need no curl headers
  std::mutex mutex_;
  std::vector<std::shared_ptr<HttpTransfer>> incoming_;  // guarded by mutex_
  bool stopping_ = false;                                // guarded by mutex_
  std::vector<std::unique_ptr<Active>> active_;          // worker thread only
  std::thread thread_;
};

}  // namespace engine
