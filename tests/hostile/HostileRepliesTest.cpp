// Server replies as a hostile or broken server sends them, through the loopback server on
// 127.0.0.1: every request ends, within its limits, with a clear error and no local file read.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>

#include "platform/core/Engine.h"
#include "platform/net/HttpRequest.h"
#include "tests/hostile/SilentListener.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/StepUntil.h"

using namespace engine;
using Clock = std::chrono::steady_clock;

namespace {

// Counted on the unpacked body. The 256 MiB bomb shrinks to roughly a quarter of a MiB on the
// wire, so a limit on the bytes received would let it through.
constexpr std::uint64_t kLimit = 1024 * 1024;

// `size` zero bytes, gzip-compressed (about a thousandth of their size).
std::string GzipOfZeros(std::size_t size) {
  z_stream z{};
  // Adding 16 to the window bits of 15 asks zlib for a gzip header and trailer in place of its
  // own.
  EXPECT_EQ(deflateInit2(&z, Z_BEST_SPEED, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY), Z_OK);
  // One MiB that is fed again and again, so the whole unpacked size is never held in memory.
  const std::string zeros(1 << 20, '\0');
  std::string out;
  char buffer[1 << 16];
  for (std::size_t fed = 0; fed < size;) {
    const std::size_t piece = std::min(zeros.size(), size - fed);
    fed += piece;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.data()));
    z.avail_in = static_cast<uInt>(piece);
    // The last piece is fed with Z_FINISH, which makes deflate write out what it still holds and
    // then the gzip trailer. Without it the stream would be cut short.
    const int flush = fed == size ? Z_FINISH : Z_NO_FLUSH;
    // A completely filled buffer means that more output may be waiting, so deflate is called again
    // until it leaves room.
    do {
      z.next_out = reinterpret_cast<Bytef*>(buffer);
      z.avail_out = sizeof buffer;
      deflate(&z, flush);
      out.append(buffer, sizeof buffer - z.avail_out);
    } while (z.avail_out == 0);
  }
  deflateEnd(&z);
  return out;
}

// Lets held answers go when the test ends (before the server waits for them), at the latest after 5 s.
class Gate {
 public:
  ~Gate() { Open(); }
  void Open() {
    {
      // Setting the flag under the mutex means a waiter either sees it at once or is already
      // waiting when the notification comes, so no wake-up is lost.
      std::lock_guard lock(mutex_);
      open_ = true;
    }
    opened_.notify_all();
  }
  void Wait() {
    std::unique_lock lock(mutex_);
    // The predicate covers a gate opened before the wait began as well as wake-ups without cause.
    opened_.wait_for(lock, std::chrono::seconds(5), [this] { return open_; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable opened_;
  bool open_ = false;
};

class HostileRepliesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Reset();
    // The body is compressed once, on setup, and moved into the handler.
    server.ServeWith("bomb.mid",
                     [bomb = GzipOfZeros(256u << 20)](const httplib::Request&, httplib::Response& res) {
                       res.set_header("Content-Encoding", "gzip");
                       res.set_content(bomb, "application/octet-stream");
                     });
    server.ServeWith("endless.mid", [](const httplib::Request&, httplib::Response& res) {
      // A chunked reply announces no length, so the client can only find the limit by counting
      // what arrives. The provider ends when the write fails, which happens once the client has
      // gone.
      res.set_chunked_content_provider("application/octet-stream", [](std::size_t, httplib::DataSink& sink) {
        static const std::string piece(64 * 1024, 'x');
        return sink.write(piece.data(), piece.size());
      });
    });
    server.ServeWith("stalls.mid", [this](const httplib::Request&, httplib::Response& res) {
      // The first call sends four bytes, and the second holds the connection open without sending.
      // The stall must therefore be noticed after data has already arrived. `sent` is kept between
      // the calls, which is why the inner lambda is mutable.
      res.set_chunked_content_provider("application/octet-stream",
                                       [this, sent = false](std::size_t, httplib::DataSink& sink) mutable {
                                         if (!sent) return sent = sink.write("MThd", 4);
                                         gate.Wait();
                                         return false;
                                       });
    });
    server.ServeWith("to-file.json", [](const httplib::Request&, httplib::Response& res) {
      res.set_redirect("file:///etc/passwd");
    });
    // Exactly 13 bytes, which the test of the limits relies on.
    server.Serve("fine.json", "{\"songs\": []}");
  }
  void TearDown() override { Engine::Reset(); }

  // Steps frames until the request is done, and says how long that took.
  static double Run(HttpRequest& request) {
    const auto start = Clock::now();
    request.Send();
    testsupport::StepUntil([&] { return request.isDone(); }, testsupport::StepLimit::OtherThread());
    return std::chrono::duration<double>(Clock::now() - start).count();
  }

  testsupport::LoopbackServer server;
  Gate gate;  // destroyed before the server, so held answers end at once
  testsupport::SilentListener silent;
};

TEST_F(HostileRepliesTest, EveryHostileReplyEndsWithAClearErrorWithinItsLimits) {
  const auto passwd = server.Url("to-file.json");
  struct Case {
    const char* name;
    std::string url;
    bool webOnly;
    std::string error;  // a fragment
    double withinSeconds;
  };
  // The redirect case leaves out the web-only rule, so the refusal has to come from following the
  // redirect itself. The cases given as a path or another scheme are refused by that rule,
  // whatever the capitals.
  const Case cases[] = {
      {"gzip bomb of 256 MiB", server.Url("bomb.mid"), true, "Response larger than the 1 MiB limit", 5},
      {"body that never ends", server.Url("endless.mid"), true, "Response larger than the 1 MiB limit", 5},
      {"server that never answers", silent.Url(), true, "Request stalled: no data for 0.3 s", 3},
      {"body that stops", server.Url("stalls.mid"), true, "Request stalled: no data for 0.3 s", 3},
      {"redirect to file://", server.Url("to-file.json"), false, "file", 5},
      {"file:// from outside", "file:///etc/passwd", true, "only http and https are allowed", 1},
      {"FILE:// in capitals", "FILE:///etc/passwd", true, "only http and https are allowed", 1},
      {"no scheme", "/etc/passwd", true, "only http and https are allowed", 1},
      {"other scheme", "ftp://127.0.0.1/x", true, "only http and https are allowed", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto request = HttpRequest::Get(c.url);
    // The stall limit is far shorter than the total of 15 s. A silent server must be given up
    // within 3 s, so it has to be the stall limit that ends the request.
    request->SetMaxBytes(kLimit).SetStallTimeout(0.3).SetTimeout(15);
    if (c.webOnly) request->SetWebOnly();
    const double seconds = Run(*request);
    ASSERT_TRUE(request->isDone());
    EXPECT_LT(seconds, c.withinSeconds);
    EXPECT_FALSE(request->succeeded());
    EXPECT_NE(request->error().find(c.error), std::string::npos) << request->error();
    EXPECT_LE(request->bytes().size(), kLimit);
    // Password files on Unix normally have a line starting with "root:", so its absence shows that
    // no such content came through in the reply.
    EXPECT_EQ(request->text().find("root:"), std::string::npos);  // nothing of /etc/passwd
  }
  // The server did receive the request, so the error came from the redirect and not from an
  // address refused beforehand.
  EXPECT_EQ(server.Hits("to-file.json"), 1);
}

TEST_F(HostileRepliesTest, LimitsLeaveOrdinaryRepliesAlone) {
  auto fine = HttpRequest::Get(server.Url("fine.json"));
  // The limit equals the size of the body, so a reply that exactly fills it passes. With 12, one
  // byte less, the same reply is refused below.
  fine->SetMaxBytes(13).SetStallTimeout(0.3).SetWebOnly();
  Run(*fine);
  EXPECT_TRUE(fine->succeeded()) << fine->error();
  EXPECT_EQ(fine->text(), "{\"songs\": []}");

  auto oneOver = HttpRequest::Get(server.Url("fine.json"));
  oneOver->SetMaxBytes(12);
  Run(*oneOver);
  EXPECT_EQ(oneOver->error(), "Response larger than the 12 bytes limit");
}

TEST_F(HostileRepliesTest, LocalFilesAreReadByPathAndOnlyWhenRegular) {
  testsupport::ScratchFolder scratch;
  std::filesystem::create_directories(scratch.path());
  // Characters an address would take for its own: the path is encoded, not parsed.
  const auto cached = scratch.path() / "Song #1 ?x=%41.mid";
  std::ofstream(cached, std::ios::binary) << "MThd cached";
  const auto fifo = scratch.path() / "pipe.mid";
  // Nobody writes to this FIFO, so opening it in the ordinary way for reading would wait without
  // end. The bound of one second below would catch that.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);

  auto read = HttpRequest::GetLocalFile(cached.string());
  Run(*read);
  EXPECT_TRUE(read->succeeded()) << read->error();
  EXPECT_EQ(read->text(), "MThd cached");

  for (const std::filesystem::path& refused : {fifo, scratch.path()}) {
    for (auto request :
         {HttpRequest::GetLocalFile(refused.string()), HttpRequest::Get("file://" + refused.string())}) {
      SCOPED_TRACE(request->url());
      EXPECT_LT(Run(*request), 1.0);
      EXPECT_FALSE(request->succeeded());
      EXPECT_EQ(request->error(), "Not a regular file: " + refused.string());
    }
  }

  // The size limit holds for local files too: the 11 bytes of "MThd cached" exceed 4.
  auto over = HttpRequest::GetLocalFile(cached.string());
  over->SetMaxBytes(4);
  Run(*over);
  EXPECT_EQ(over->error(), "Response larger than the 4 bytes limit");
}

}  // namespace
