#pragma once
// The routes over HTTP (cpp-httplib): one object from bind to stop.
#include <memory>
#include <string>

#include "server/service/ServerOptions.h"
#include "server/store/Store.h"

namespace server {

class HttpServer {
 public:
  // Throws std::runtime_error naming what is wrong (key file, content folder, remote config).
  HttpServer(const ServerOptions& options, Store& store, const Clock& clock);
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  // Binds the address; the port actually bound (the free one for port 0), or -1.
  int Bind();
  // Serves until Stop(); requests in flight are answered before it returns.
  void Serve();
  void Stop();
  bool IsRunning() const;

 private:
  struct Parts;
  std::unique_ptr<Parts> parts_;
};

}  // namespace server
