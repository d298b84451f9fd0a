#pragma once
// What the player's own-song imports are doing, over every screen: "Importing F (i of n)" with a
// filled bar while files import, then what came of them: the new song's title with "Play", and each
// refused file with its reason. A card with a refusal stays until it is tapped, so the reason can be
// read; one with new songs only goes by itself after kResultSeconds (or when tapped). Nothing is
// drawn over the play scene, whose whole height takes taps: the imports go on, and what they did is
// shown once the run is over. Lives on its own canvas for the program's run, above the popups.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/records/SongDataModel.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

struct MySongResult;

class ImportStatus : public engine::Component {
 public:
  static constexpr int kSortingOrder = 400;      // above the popups (300), under a house ad (1000)
  static constexpr float kResultSeconds = 6.0f;  // long enough to read a title and reach "Play"
  static constexpr std::size_t kRefusalsListed = 2;

  engine::GameObject* card = nullptr;
  engine::Button* cardButton = nullptr;  // a tap on the card dismisses a result
  engine::Text* message = nullptr;
  engine::GameObject* bar = nullptr;  // the progress bar's track
  engine::Image* barFill = nullptr;
  engine::Button* play = nullptr;
  engine::Text* dismissHint = nullptr;
  // Starts a run of a new song (the layout routes it to the session).
  std::function<void(const SongDataModel&)> playSong;

  bool Shown() const;
  bool Importing() const { return progress_.has_value(); }
  bool HasResult() const { return !newSongs_.empty() || !refusals_.empty(); }
  void Dismiss();

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  struct Progress {
    std::string file;
    std::size_t index = 0, count = 0;
    float done = 0.0f;
  };
  static bool OverPlay();
  void OnProgress(const std::string& path, std::size_t index, std::size_t count, float done);
  void OnImported(const MySongResult& result);
  void PlayNewSong();
  void Refresh();
  std::string ResultText() const;

  std::optional<Progress> progress_;
  std::vector<SongDataModel> newSongs_;
  std::vector<std::string> refusals_;  // "F cannot be played: why"
  float resultShownFor_ = 0.0f;
  bool overPlay_ = false;
  engine::Subscription progressHook_, importedHook_;
};

}  // namespace game
