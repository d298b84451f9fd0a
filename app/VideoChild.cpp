/*
 * Runs this same program again as a child process to encode a replay, so the frame loop never
 * waits for it. Make spawns the child and hooks Poll to the start of each frame; Poll collects the
 * exit status and passes the outcome to Done, which clears the scratch folder and calls the
 * callback. A positive child_ marks a run in progress.
 */
#include "app/VideoChild.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/storage/AppInfo.h"
#include "platform/storage/DiskFile.h"

extern char** environ;

namespace app {

VideoChild::~VideoChild() {
  // The child is waited for before its folder is deleted, so it can no longer write there. The
  // callback is not called.
  if (child_ > 0) {
    ::kill(child_, SIGTERM);
    ::waitpid(child_, nullptr, 0);
  }
  if (!scratch_.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(scratch_, ignored);
  }
}

void VideoChild::Make(const std::string& replayPath, game::Replays::VideoDone done) {
  // Refused through the new callback directly: Done would delete the running child's folder and
  // use up the first caller's callback.
  if (child_ > 0) return done(false, "a video is being saved already");
  done_ = std::move(done);
  std::error_code error;
  const std::filesystem::path videos = std::filesystem::path(engine::AppInfo::DataFolder()) / "videos";
  std::filesystem::create_directories(videos, error);
  if (error) return Done(false, videos.string() + ": " + error.message());
  video_ = (videos / std::filesystem::path(replayPath).stem()).string() + ".mp4";
  std::string scratch = (std::filesystem::temp_directory_path(error) / "lanesong-video-XXXXXX").string();
  if (error || !::mkdtemp(scratch.data())) return Done(false, "no scratch folder for the video's run");
  scratch_ = scratch;
  const std::string program = std::filesystem::read_symlink("/proc/self/exe", error).string();
  if (error) return Done(false, "the program's own path is unknown: " + error.message());
  std::vector<std::string> args = {program,      "--headless", "--assets",      options_.assetsDir,
                                   "--data-dir", scratch_,     "--replay",      replayPath,
                                   "--video",    video_,       "--window-size", "540x960"};
  if (options_.offline) args.push_back("--offline");
  std::vector<char*> argv;
  // argv points into the strings of args, so args must not change from here on.
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  const std::string log = scratch_ + "/run.log";
  posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // File actions run in the order added: stdout is already the log when stderr is made its copy.
  posix_spawn_file_actions_adddup2(&files, STDOUT_FILENO, STDERR_FILENO);
  pid_t pid = -1;
  const int rc = posix_spawn(&pid, program.c_str(), &files, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&files);
  if (rc != 0) return Done(false, "the video's run cannot start: " + std::string(std::strerror(rc)));
  child_ = pid;
  poll_ = engine::Engine::AddHook(engine::FramePhase::BeginFrame, [this] { Poll(); });
}

void VideoChild::Poll() {
  int status = 0;
  const pid_t ended = ::waitpid(child_, &status, WNOHANG);
  if (ended == 0) return;
  // Cleared before Done, so the callback may call Make again and the destructor never signals a
  // collected pid.
  child_ = -1;
  poll_.Reset();
  if (ended > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0) return Done(true, video_);
  // Its last line says why.
  const engine::FileReadResult log = engine::DiskFile::Read(scratch_ + "/run.log");
  std::string why = log.bytes ? *log.bytes : std::string("it stopped");
  while (!why.empty() && why.back() == '\n') why.pop_back();
  // With the trailing newlines gone, "start\nno frame\n" gives "no frame".
  if (const auto line = why.rfind('\n'); line != std::string::npos) why = why.substr(line + 1);
  Done(false, why.empty() ? "it stopped" : why);
}

void VideoChild::Done(bool saved, const std::string& pathOrError) {
  if (!scratch_.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(scratch_, ignored);
    scratch_.clear();
  }
  // Moved to a local first, so a Make inside the callback can set done_ without replacing the
  // function being run.
  if (auto done = std::move(done_)) done(saved, pathOrError);
}

}  // namespace app
