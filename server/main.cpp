// lanesong-server: the game's online services in one program (see --help).
#include <signal.h>

#include <cstdio>
#include <exception>
#include <iostream>
#include <thread>

#include "server/service/HttpServer.h"
#include "server/service/ServerOptions.h"
#include "server/store/Store.h"

namespace {

// Exit code for a failed start: bad options, a store or server that cannot be set up, or an
// address that cannot be listened on.
constexpr int kUsageError = 2;

int Fail(const std::string& message) {
  std::fprintf(stderr, "lanesong-server: %s\n", message.c_str());
  return kUsageError;
}

}  // namespace

int main(int argc, char** argv) {
  const server::ParsedOptions parsed = server::ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
  if (parsed.help) {
    std::cout << server::HelpText();
    return 0;
  }
  if (!parsed.options) return Fail(parsed.error);
  const server::ServerOptions& options = *parsed.options;

  // SIGTERM and SIGINT wait for the main thread's sigwait: every thread started below inherits the mask.
  sigset_t stop_signals;
  sigemptyset(&stop_signals);
  sigaddset(&stop_signals, SIGTERM);
  sigaddset(&stop_signals, SIGINT);
  pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);
  // A write to a connection the client has closed then fails with an error instead of ending the
  // process.
  signal(SIGPIPE, SIG_IGN);

  // http is declared after store so that it is destroyed first: it is built on a reference to the
  // store.
  std::unique_ptr<server::Store> store;
  std::unique_ptr<server::HttpServer> http;
  try {
    // Readers and connections: enough that every request thread rarely waits for one.
    const int pool = std::min(options.threads, 32);
    store = server::OpenStore({options.db, options.sqlite_full_sync, pool});
    http = std::make_unique<server::HttpServer>(options, *store, server::SystemClock());
  } catch (const std::exception& error) {
    return Fail(error.what());
  }
  const int port = http->Bind();
  if (port < 0) return Fail("cannot listen on " + options.bind + ":" + std::to_string(options.port));
  // An IPv6 address is printed in brackets, ::1 as [::1], to keep its colons apart from the
  // port's.
  const bool ipv6 = options.bind.find(':') != std::string::npos;
  std::printf("listening on http://%s%s%s:%d/\n", ipv6 ? "[" : "", options.bind.c_str(), ipv6 ? "]" : "",
              port);
  // Output to a pipe or file is normally buffered in blocks, so without the flush a program
  // waiting for this line would not see it.
  std::fflush(stdout);

  std::thread serving([&http] { http->Serve(); });
  int signal_number = 0;
  sigwait(&stop_signals, &signal_number);
  std::fprintf(stderr, "lanesong-server: stopping (signal %d), finishing requests in flight\n",
               signal_number);
  // Stop has to come before join, which waits for Serve to return; destroying the thread unjoined
  // would terminate the program.
  http->Stop();
  serving.join();
  return 0;
}
