#pragma once
// One request's data as the curl worker sees it. The main thread fills the inputs before handing it
// over and reads the results only after `finished` is set (release/acquire), so the two threads
// never touch the same field at the same time; progress and the abort flag are atomics.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct HttpTransfer {
  // Inputs, fixed before the worker sees the transfer.
  std::string url;
  bool isFile = false;  // a file:// address: no HTTP status
  bool post = false;
  std::string body;                  // a POST's body: form-encoded fields or raw bytes
  std::vector<std::string> headers;  // "Name: value"
  long timeoutMs = 0;                // 0: none
  long stallMs = 0;                  // no byte for this long ends it; 0: never
  std::uint64_t maxBytes = 0;        // the most body bytes taken after decoding
  bool webOnly = false;              // http and https only

  // Results, written by the worker before `finished`.
  std::vector<std::uint8_t> bytes;
  long responseCode = 0;
  std::string statusLine;  // the last "HTTP/1.1 404 Not Found" line received
  std::string error;       // empty on success

  // The worker's own bookkeeping.
  std::chrono::steady_clock::time_point lastActivity;
  bool overLimit = false;
  bool stalled = false;

  std::atomic<float> progress{0.0f};
  std::atomic<bool> abortRequested{false};
  std::atomic<bool> finished{false};
};

}  // namespace engine
