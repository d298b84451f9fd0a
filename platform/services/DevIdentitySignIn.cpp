/*
 * Signs a player in by account name over HTTP and keeps the resulting session in memory and in a
 * file. Initialize loads that file; SignIn asks for a name, PostSignIn exchanges it for a token
 * and stores the session, and GetProfile sends the token as a bearer. The methods share session_,
 * which counts as open only while it has a token and its expiry lies ahead of clock_. Results
 * known at once and results of requests both go through tasks_, so callbacks run from a later
 * poll.
 */
#include "platform/services/DevIdentitySignIn.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <nlohmann/json.hpp>
#include <utility>

#include "platform/core/Log.h"
#include "platform/net/HttpRequest.h"
#include "platform/storage/DiskFile.h"

namespace engine {
namespace {

using Json = nlohmann::json;

constexpr FileLimit kSessionFileLimit{64 * 1024, "sign-in files"};

// The cast to unsigned char is needed because tolower is undefined for negative char values.
std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

bool IsLoopbackIpv4(const std::string& host) {
  int parts = 0;
  std::size_t start = 0;
  std::string first;
  // With <= a trailing dot still yields one more, empty part: "127.0.0.1." is refused there
  // instead of passing with four parts.
  while (start <= host.size()) {
    const std::size_t dot = std::min(host.find('.', start), host.size());
    const std::string part = host.substr(start, dot - start);
    if (part.empty() || part.size() > 3) return false;
    for (char c : part)
      if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    // The checks above leave one to three digits, so stoi can neither throw nor overflow.
    if (std::stoi(part) > 255) return false;
    if (parts == 0) first = part;
    ++parts;
    start = dot + 1;
  }
  return parts == 4 && first == "127";
}

// For outcomes known without a request: the result waits in a task, so the callback does not run
// inside the call that caused it.
void Answer(FrameTasks& tasks, std::function<void(const SignInResult&)> done, SignInResult result) {
  tasks.Add([done = std::move(done), result = std::move(result)] {
    if (done) done(result);
    return true;
  });
}

}  // namespace

DevIdentitySignIn::DevIdentitySignIn(std::string identityServer, std::string dataFolder, AskAccountName ask,
                                     Clock clock)
    : server_(std::move(identityServer)),
      dataFolder_(std::move(dataFolder)),
      ask_(std::move(ask)),
      clock_(std::move(clock)) {
  // Paths are appended directly, so the slash must be there. An empty server stays empty, and
  // SignIn then fails the address check because "signin" has no scheme.
  if (!server_.empty() && server_.back() != '/') server_ += '/';
}

bool DevIdentitySignIn::MayCarryToken(const std::string& url) {
  const std::string lower = Lower(url);
  if (lower.starts_with("https://")) return true;
  if (!lower.starts_with("http://")) return false;
  const std::string rest = lower.substr(std::strlen("http://"));
  const std::string authority = rest.substr(0, rest.find_first_of("/?#"));
  if (authority.find('@') != std::string::npos) return false;  // "http://127.0.0.1@elsewhere/"
  std::string host;
  if (authority.starts_with("[")) {
    const std::size_t close = authority.find(']');
    if (close == std::string::npos) return false;
    host = authority.substr(1, close - 1);
  } else {
    host = authority.substr(0, authority.find(':'));
  }
  // The whole host must match; a prefix test would let "localhost.example.com" receive the token
  // in plain text.
  return host == "localhost" || host == "::1" || IsLoopbackIpv4(host);
}

std::string DevIdentitySignIn::SessionPath() const {
  return (dataFolder_.empty() ? std::string(".") : dataFolder_) + "/" + kSessionFileName;
}

// The file is read before this returns, so IsInitialized and IsSessionOpen are valid right away;
// only the callback waits for a later frame.
void DevIdentitySignIn::Initialize(std::function<void()> done) {
  LoadSession();
  initialized_ = true;
  tasks_.Add([done = std::move(done)] {
    if (done) done();
    return true;
  });
}

bool DevIdentitySignIn::IsSessionOpen() const {
  return session_ && !session_->token.empty() && session_->expiresAtMs > clock_();
}

std::string DevIdentitySignIn::AccessToken() const {
  return IsSessionOpen() ? session_->token : std::string();
}

// Any failure leaves the player signed out. A missing file is the normal first start and is not
// logged. Expiry is not checked here, since IsSessionOpen compares it with the clock at every use.
void DevIdentitySignIn::LoadSession() {
  session_.reset();
  const FileReadResult file = DiskFile::Read(SessionPath(), kSessionFileLimit);
  if (!file.bytes) {
    if (!file.missing) Log::Warning("Sign-in file not read: " + file.error);
    return;
  }
  // With exceptions off, malformed text gives a discarded value, which fails is_object like any
  // other wrong shape.
  const Json json = Json::parse(*file.bytes, nullptr, false);
  if (!json.is_object() || !json.contains("token") || !json["token"].is_string() || !json.contains("id") ||
      !json["id"].is_string() || !json.contains("expires_at_ms") ||
      !json["expires_at_ms"].is_number_integer()) {
    Log::Warning("Sign-in file " + SessionPath() + " is not a sign-in; signed out");
    return;
  }
  session_ = Session{json["token"].get<std::string>(), json["id"].get<std::string>(),
                     json["expires_at_ms"].get<std::int64_t>()};
}

// Makes the file match session_: no session removes it, and a file already absent counts as
// success. Otherwise the new content is written to a temporary file and renamed over the old one,
// so a failed write leaves the previous file intact.
std::string DevIdentitySignIn::SaveSession() const {
  const std::string path = SessionPath();
  if (!session_) {
    if (std::remove(path.c_str()) != 0 && errno != ENOENT)
      return "cannot remove " + path + ": " + std::strerror(errno);
    return {};
  }
  const std::string bytes =
      Json{{"token", session_->token}, {"id", session_->id}, {"expires_at_ms", session_->expiresAtMs}}.dump();
  // mkstemp creates the file 0600, and the rename keeps that mode: the token is never readable by
  // other users, not even for a moment.
  std::string temp = DiskFile::TemporaryPrefix(path) + "XXXXXX";
  // mkstemp replaces the X's in place, so temp holds the real file name afterwards.
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return "cannot write " + path + ": " + std::strerror(errno);
  bool ok = ::fchmod(fd, 0600) == 0;
  // write may take only part of the bytes, so the loop continues from the count reached; an
  // interrupted call is repeated.
  for (std::size_t written = 0; ok && written < bytes.size();) {
    const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) written += static_cast<std::size_t>(n);
  }
  // Flushed before the rename, so that after a crash the final name does not point to content that
  // never reached the disk.
  ok = ok && ::fsync(fd) == 0;
  // Saved here because close may change errno; a failing rename sets its own, which is read below.
  const int error = errno;
  ::close(fd);
  if (!ok || std::rename(temp.c_str(), path.c_str()) != 0) {
    const std::string reason = std::strerror(ok ? errno : error);
    std::remove(temp.c_str());
    return "cannot write " + path + ": " + reason;
  }
  return {};
}

void DevIdentitySignIn::SignIn(const std::vector<std::string>&,
                               std::function<void(const SignInResult&)> done) {
  // Checked before asking, so the player is not prompted for a name that could not be sent.
  if (!MayCarryToken(server_ + "signin")) return Answer(tasks_, std::move(done), {false, false, kNeedsHttps});
  if (!ask_) return Answer(tasks_, std::move(done), {false, false, "No way to ask for an account name"});
  // The answer must be given only once, because it moves done out of the lambda. The lambda also
  // uses this object, which must still exist when the player answers.
  ask_([this, done = std::move(done)](std::optional<std::string> account) mutable {
    if (!account || account->empty()) return Answer(tasks_, std::move(done), {false, true, ""});
    PostSignIn(*account, std::move(done));
  });
}

void DevIdentitySignIn::PostSignIn(const std::string& account,
                                   std::function<void(const SignInResult&)> done) {
  auto request =
      HttpRequest::PostBody(server_ + "signin", Json{{"account", account}}.dump(), "application/json");
  request->SetTimeout(kRequestTimeout).SetWebOnly();
  request->Send();
  tasks_.Add([this, request, done = std::move(done)] {
    if (!request->isDone()) return false;
    SignInResult result;
    const Json reply = request->succeeded() ? Json::parse(request->text(), nullptr, false) : Json();
    if (!request->succeeded()) {
      result.error = request->error();
    } else if (!reply.is_object() || !reply.contains("access_token") || !reply["access_token"].is_string() ||
               !reply.contains("id") || !reply["id"].is_string() || !reply.contains("expires_in") ||
               !reply["expires_in"].is_number_integer()) {
      result.error = "The sign-in reply is not a sign-in";
    } else {
      // The reply gives a lifetime in seconds, the session an absolute time in milliseconds:
      // expires_in 3600 at clock 1000000 gives 4600000.
      session_ = Session{reply["access_token"].get<std::string>(), reply["id"].get<std::string>(),
                         clock_() + reply["expires_in"].get<std::int64_t>() * 1000};
      result.signedIn = true;
      // A failed save does not fail the sign-in; the session in memory stays usable.
      if (const std::string error = SaveSession(); !error.empty())
        Log::Warning("Sign-in kept for this run only: " + error);
    }
    if (done) done(result);
    return true;
  });
}

// The session is cleared first, because SaveSession removes the file only when there is none. If
// removal fails, this run is still signed out, but the file remains for the next Initialize to
// read.
void DevIdentitySignIn::SignOut() {
  session_.reset();
  if (const std::string error = SaveSession(); !error.empty()) Log::Error("Sign-out: " + error);
}

void DevIdentitySignIn::GetProfile(const std::string& query, std::function<void(const ProfileResult&)> done) {
  // Leading slashes go because server_ already ends with one: "/me" becomes "{server}me".
  std::string path = query;
  while (path.starts_with("/")) path.erase(0, 1);
  const std::string url = server_ + path;
  // Moves the caller's done into the task, so it may run once at most; each use below returns
  // immediately.
  auto fail = [this, &done](std::string error) {
    tasks_.Add([done = std::move(done), error = std::move(error)] {
      if (done) done({false, "", error});
      return true;
    });
  };
  if (!path.starts_with("me")) return fail("Only the signed-in player's profile is asked here");
  if (!MayCarryToken(url)) return fail(kNeedsHttps);
  if (!IsSessionOpen()) return fail("No open sign-in");
  auto request = HttpRequest::Get(url);
  request->SetHeader("Authorization", "Bearer " + session_->token).SetTimeout(kRequestTimeout).SetWebOnly();
  request->Send();
  tasks_.Add([request, done = std::move(done)] {
    if (!request->isDone()) return false;
    if (done) done({request->succeeded(), request->succeeded() ? request->text() : "", request->error()});
    return true;
  });
}

}  // namespace engine
