#pragma once
// The result screen's "Watch replay" (the run just finished, played again from its replay, and not
// credited) and "Save video" (that replay rendered into an MP4 by the program's video maker, with a
// note while it works and when it is done).
#include <string_view>

#include "platform/core/Component.h"

namespace engine {
class Text;
}

namespace game {

class ReplayActions : public engine::Component {
 public:
  engine::Text* note = nullptr;  // "Saving the video…", then where it went or why it did not

  void WatchReplay();
  void SaveVideo();

 private:
  void ShowNote(std::string_view text);
};

}  // namespace game
