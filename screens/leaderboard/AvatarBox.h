#pragma once
// A player's picture on an Image of the same object. It shows the picture the image had when made
// until a picture comes; a new address shows that default at once and loads 0.1 s later (a list
// scrolled quickly asks for no picture it has already scrolled past). A player's own picture is
// fetched again from the network first, everyone else's comes from the device copy when there is one.
// A load that finishes after a newer address was set changes nothing. A box hidden when its load
// was due (a list on a tab not shown) loads when it is shown again.
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace engine {
class Image;
struct Sprite;
}  // namespace engine

namespace game {

class StorageReactive;

class AvatarBox : public engine::Component {
 public:
  static constexpr double kLoadDelaySeconds = 0.1;
  static constexpr double kTimeoutSeconds = 10.0;
  static constexpr const char* kStoragePrefix = "avatars";

  engine::Image* avatar = nullptr;
  bool anchorRect2Parent = false;  // a centred square as large as the parent's smaller side
  std::shared_ptr<engine::Sprite> defaultTexture;
  std::string currentUrl;

  // `id` names the device copy; nothing when `url` is empty or already shown.
  void UpdateData(const std::string& url, const std::string& id);
  // A picture is being fetched (from the request until its answer).
  bool IsLoading() const { return loading_; }

  void Awake() override;
  void OnEnable() override;
  void Start() override;

 private:
  void StartLoad();
  void Show(StorageReactive& done, const std::string& url);
  engine::Routine FitToParent();
  engine::Routine LoadAfterDelay(std::string url, std::string id);
  engine::RoutineHandle load_;
  std::string currentId_;
  std::string answeredUrl_;  // the address whose load last finished
  bool loading_ = false;
};

}  // namespace game
