/*
 * Maps HTTP paths to the service objects that answer them and turns each Reply into an httplib
 * response. The constructor builds those objects once, then registers hooks and routes on one
 * httplib server; the handlers share that state by reference. A routed request passes the
 * pre-routing check, then its route, then the error handler if the status is 400 or above, and
 * last the logger. Bind() must succeed before Serve(), which blocks its thread until another one
 * calls Stop().
 */
#include "server/service/HttpServer.h"

#include <httplib.h>

#include <chrono>
#include <cstdio>
#include <mutex>

#include "server/service/ChallengeBoard.h"
#include "server/service/CloudFunctions.h"
#include "server/service/ContentFiles.h"
#include "server/service/IdentityProvider.h"
#include "server/service/SiteInfo.h"

namespace server {
namespace {

constexpr std::size_t kMaxBody = 1 << 20;  // 1 MiB: a record with thousands of songs fits easily

void Send(httplib::Response& res, const Reply& reply) {
  res.status = reply.status;
  for (const auto& [name, value] : reply.headers) res.set_header(name, value);
  res.set_content(reply.body, reply.content_type);
}

// Keeps an absent parameter apart from an empty one: "?song=" gives an empty text, no "song" at
// all gives nullopt. Routes that treat both alike add value_or("").
std::optional<std::string> Param(const httplib::Request& req, const char* name) {
  if (!req.has_param(name)) return std::nullopt;
  return req.get_param_value(name);
}

// Set by the pre-routing handler and read by the logger. One pool thread carries a request through
// both, so this needs no lock, and the next request on the thread overwrites it.
thread_local std::chrono::steady_clock::time_point request_start;

// The decoded path with control characters shown as "?": a "%0A" in a request must not start a
// forged line of the log.
std::string LoggablePath(std::string path) {
  // The cast matters where char is signed: UTF-8 bytes from 0x80 up would be negative there and
  // count as below 0x20. With it they pass unchanged, and only a path such as "/data/a\nb" is
  // altered, to "/data/a?b".
  for (char& c : path)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  return path;
}

}  // namespace

// Held through a pointer, so the header needs no httplib. Members are built in the order declared:
// tokens and limiter must stand before functions and idp, which are constructed from them, and so
// are destroyed after them.
struct HttpServer::Parts {
  Parts(const ServerOptions& options, Store& store, const Clock& clock)
      : options(options),
        tokens(LoadOrCreateKey(options.key_file), options.app_id, clock),
        limiter(options.rate, clock),
        functions(store, tokens, {options.app_id, options.client_key}, limiter, clock,
                  options.board_cache_ms),
        board(store, options.challenge_songs, clock),
        idp(store, tokens),
        remote_config(options.remote_config ? LoadRemoteConfig(*options.remote_config)
                                            : Json{{"parameters", Json::array()}}),
        geo(*GeoAnswer(options.geo)) {
    // ContentFiles throws when its root is not a folder, so it is built only if one is configured.
    // While the optional is empty, the two content routes below are not registered.
    if (options.content) content.emplace(*options.content, options.cover_token);
  }

  ServerOptions options;
  SignedTokens tokens;
  RateLimiter limiter;
  CloudFunctions functions;
  ChallengeBoard board;
  IdentityProvider idp;
  Json remote_config;
  Json geo;
  std::optional<ContentFiles> content;
  httplib::Server http;
  // Requests end on several pool threads at once; the logger and the exception handler both take
  // this lock before they write to stderr.
  std::mutex log_mutex;
  // Filled by the socket-options callback while the library creates its socket, and read by Bind()
  // afterwards.
  socket_t listen_socket = INVALID_SOCKET;
};

HttpServer::HttpServer(const ServerOptions& options, Store& store, const Clock& clock)
    : parts_(std::make_unique<Parts>(options, store, clock)) {
  Parts& p = *parts_;
  httplib::Server& http = p.http;
  const int threads = options.threads;
  // The library calls this when it starts listening and owns the returned pool. A kept-alive
  // connection holds its thread, so the count also limits how many connections are served at once.
  http.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<std::size_t>(threads)); };
  // A longer body ends as status 413, for which the error handler below has its own message.
  http.set_payload_max_length(kMaxBody);
  http.set_keep_alive_max_count(1000);
  http.set_tcp_nodelay(true);
  // SO_REUSEADDR only: the library's default SO_REUSEPORT would let a second server start on a port in
  // use and quietly take part of its connections. The socket is kept to widen its backlog in Bind().
  http.set_socket_options([&p](socket_t sock) {
    // The library runs this callback between creating and binding the socket; SO_REUSEADDR has no
    // effect on a bind that is already done.
    const int yes = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    p.listen_socket = sock;
  });  // else small replies on kept-alive connections wait out delayed ACKs (40 ms)

  http.set_pre_routing_handler([&p](const httplib::Request& req, httplib::Response& res) {
    request_start = std::chrono::steady_clock::now();
    // Cloud functions count per account inside; /health stays free for load balancers.
    if (req.path == "/health" || req.path.rfind("/functions/", 0) == 0)
      return httplib::Server::HandlerResponse::Unhandled;
    // A value comes back only for a refused request and goes into the 429 reply. The "address:"
    // prefix keeps these keys apart from others in the same limiter, which the cloud functions
    // also receive.
    if (const auto retry = p.limiter.Admit("address:" + req.remote_addr)) {
      Send(res, RequestError(429, "too many requests", *retry).ToReply());
      return httplib::Server::HandlerResponse::Handled;
    }
    return httplib::Server::HandlerResponse::Unhandled;
  });
  // Method, path, status and time only: never a query, token, body, device id or name.
  http.set_logger([&p](const httplib::Request& req, const httplib::Response& res) {
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - request_start).count();
    std::lock_guard lock(p.log_mutex);
    std::fprintf(stderr, "%s %s %d %.1fms\n", LoggablePath(req.method).c_str(),
                 LoggablePath(req.path).c_str(), res.status, ms);
  });
  // Also runs for errors a route has answered itself. Those have a body, which must stay as it is;
  // an empty body, as when no route matched, is filled here.
  http.set_error_handler(
      httplib::Server::HandlerWithResponse([](const httplib::Request&, httplib::Response& res) {
        if (!res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
        // Anything but 413 gets the route message at this point, so the test below lets only 404
        // and 413 use it and gives other statuses the text of ErrorCode.
        const char* message = res.status == 413 ? "the body is over 1 MiB" : "no such route";
        Send(res, RequestError(res.status,
                               res.status == 404 || res.status == 413 ? message : ErrorCode(res.status))
                      .ToReply());
        return httplib::Server::HandlerResponse::Handled;
      }));
  http.set_exception_handler(
      [&p](const httplib::Request&, httplib::Response& res, const std::exception_ptr& error) {
        std::string what = "unknown";
        try {
          // An exception_ptr can be examined only by throwing it again. What is not a
          // std::exception stays "unknown"; the text goes to the log, and the client gets a fixed
          // message.
          std::rethrow_exception(error);
        } catch (const std::exception& e) {
          what = e.what();
        } catch (...) {
        }
        {
          std::lock_guard lock(p.log_mutex);
          std::fprintf(stderr, "error: %s\n", what.c_str());
        }
        Send(res, RequestError(500, "the server failed; nothing was stored").ToReply());
      });

  http.Get("/health", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(R"({"status":"ok"})", "application/json");
  });
  // The pattern takes exactly one segment, so "/functions/a/b" ends as 404. Absent headers arrive
  // as empty texts and are left for Call to judge.
  http.Post(R"(/functions/([^/]+))", [&p](const httplib::Request& req, httplib::Response& res) {
    Send(res, p.functions.Call({req.matches[1], req.get_header_value("X-Application-Id"),
                                req.get_header_value("X-Client-Key"), req.body, req.remote_addr}));
  });
  http.Get("/score/challengelist",
           [&p](const httplib::Request&, httplib::Response& res) { Send(res, p.board.List()); });
  http.Post("/score/addme", [&p](const httplib::Request& req, httplib::Response& res) {
    // A urlencoded form arrives among the parameters and a multipart form among the files, so both
    // places are tried. An empty field still counts as present and reaches AddMe.
    std::optional<std::string> data = Param(req, "data");
    if (!data && req.has_file("data")) data = req.get_file_value("data").content;
    Send(res, data ? p.board.AddMe(*data) : RequestError(400, "the form field data is missing").ToReply());
  });
  // The remote config and the geo answer are built once in the constructor, so a changed config
  // file takes effect only after a restart.
  http.Get("/config/remote", [&p](const httplib::Request&, httplib::Response& res) {
    Send(res, Reply::FromJson(200, p.remote_config));
  });
  http.Get("/geo",
           [&p](const httplib::Request&, httplib::Response& res) { Send(res, Reply::FromJson(200, p.geo)); });
  if (p.content) {
    // Here ".+" also takes slashes, so a nested path reaches Data whole; "/data/" with nothing
    // after it does not match.
    http.Get(R"(/data/(.+))", [&p](const httplib::Request& req, httplib::Response& res) {
      Send(res, p.content->Data(req.matches[1]));
    });
    http.Get("/songinfo/cover", [&p](const httplib::Request& req, httplib::Response& res) {
      Send(res,
           p.content->Cover(Param(req, "artist"), Param(req, "song"), req.get_header_value("basicToken")));
    });
  }
  if (options.dev_idp) {
    http.Post("/idp/signin", [&p](const httplib::Request& req, httplib::Response& res) {
      Send(res, p.idp.SignIn(req.body));
    });
    http.Get("/idp/me", [&p](const httplib::Request& req, httplib::Response& res) {
      Send(res, p.idp.Me(req.get_header_value("Authorization"), Param(req, "fields").value_or("")));
    });
    http.Get("/idp/me/friends", [&p](const httplib::Request& req, httplib::Response& res) {
      Send(res, p.idp.Friends(req.get_header_value("Authorization"), Param(req, "fields").value_or(""),
                              Param(req, "limit").value_or("")));
    });
    http.Get(R"(/idp/([0-9]+)/picture)", [&p](const httplib::Request& req, httplib::Response& res) {
      Send(res, p.idp.Picture(req.matches[1]));
    });
  }

  // The known paths with another method: 405, not "no such route".
  const auto refuse = [](const char* allow) {
    // Captures the pointer and not the text, which is enough because the callers pass string
    // literals, and these live as long as the program.
    return [allow](const httplib::Request&, httplib::Response& res) {
      Send(res, RequestError(405, std::string("this path takes ") + allow).ToReply());
      res.set_header("Allow", allow);
    };
  };
  // Both lists are fixed whatever the options: with no content folder, GET /data/x is 404 but POST
  // /data/x is still 405. A new route belongs in one of them too.
  const char* kGetPaths =
      R"(/health|/score/challengelist|/config/remote|/geo|/data/.+|/songinfo/cover|/idp/me|/idp/me/friends|/idp/[0-9]+/picture)";
  const char* kPostPaths = R"(/functions/[^/]+|/score/addme|/idp/signin)";
  // The lists are crossed: POST /health is answered with 405 and "Allow: GET", GET /score/addme
  // with "Allow: POST".
  http.Post(kGetPaths, refuse("GET"));
  http.Get(kPostPaths, refuse("POST"));
  for (const char* paths : {kGetPaths, kPostPaths}) {
    // Compares pointers, not texts; the loop runs over these same two pointers.
    const char* allow = paths == kGetPaths ? "GET" : "POST";
    http.Put(paths, refuse(allow));
    http.Delete(paths, refuse(allow));
    http.Patch(paths, refuse(allow));
  }
}

// Defined here because deleting Parts needs its full definition, which the header does not have.
HttpServer::~HttpServer() = default;

// bind_to_any_port returns the port itself, bind_to_port only success or failure, so the second is
// mapped to the wanted port or -1. On -1 the backlog step is skipped.
int HttpServer::Bind() {
  httplib::Server& http = parts_->http;
  const ServerOptions& options = parts_->options;
  const int port = options.port == 0 ? http.bind_to_any_port(options.bind)
                                     : (http.bind_to_port(options.bind, options.port) ? options.port : -1);
  // The library listens with a backlog of 5: a burst of new connections would overflow it and the
  // kernel would drop some half-open ones. Listening again on Linux only widens the queue.
  if (port > 0) ::listen(parts_->listen_socket, SOMAXCONN);
  return port;
}

void HttpServer::Serve() {
  parts_->http.listen_after_bind();
}

void HttpServer::Stop() {
  parts_->http.stop();
}

// Stays false after Bind() alone and turns true once Serve() has started the accept loop.
bool HttpServer::IsRunning() const {
  return parts_->http.is_running();
}

}  // namespace server
