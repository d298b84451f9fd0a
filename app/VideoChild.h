#pragma once
// "Save video" on the result screen: the run's replay rendered by a child run of this program
// (headless, --replay FILE --video OUT, in a scratch data folder of its own so it credits nothing
// of the player's), while the game goes on. Its end is seen at the start of a frame and reported
// then: the video in <data>/videos/<replay's name>.mp4, or the child's last line.
#include <sys/types.h>

#include <string>

#include "app/CommandLine.h"
#include "gameplay/replay/Replays.h"
#include "platform/core/Event.h"

namespace app {

class VideoChild {
 public:
  explicit VideoChild(const Options& options) : options_(options) {}
  ~VideoChild();
  VideoChild(const VideoChild&) = delete;
  VideoChild& operator=(const VideoChild&) = delete;

  // Starts rendering `replayPath`; one video at a time (a second asks while the first works: refused).
  void Make(const std::string& replayPath, game::Replays::VideoDone done);

 private:
  void Poll();
  void Done(bool saved, const std::string& pathOrError);

  const Options& options_;
  pid_t child_ = -1;
  std::string scratch_;  // the child's data folder and log
  std::string video_;
  game::Replays::VideoDone done_;
  engine::Subscription poll_;
};

}  // namespace app
