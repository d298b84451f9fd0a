#pragma once
// The "My songs" tab's list: the player's own songs, listed again whenever one is imported or deleted,
// a hint while there are none, and a bar with the import's progress at the top while files import.
#include <cstddef>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

class SonglistScrollView;
struct MySongResult;

class MySongsList : public engine::Component {
 public:
  SonglistScrollView* list = nullptr;
  engine::Text* hint = nullptr;            // shown while the list is empty
  engine::GameObject* progress = nullptr;  // the bar, shown while files import
  engine::Image* progressFill = nullptr;
  engine::Text* progressText = nullptr;

  // Adds the hint and the bar to the list's object.
  static MySongsList* Attach(SonglistScrollView* list);

  void Reload();

  void OnEnable() override;
  void OnDisable() override;

 private:
  void ShowProgress(const std::string& path, std::size_t index, std::size_t count, float done);
  void ShowResult(const MySongResult& result);
  engine::Subscription changed_, progress_, imported_;
};

}  // namespace game
