#pragma once
// The base of every popup (and of a scene's root controller): the hooks of one open-close cycle,
//   OnActived(data), [entry animation], OnShown(data) ... OnClose(), [exit animation], OnHidden(),
//   OnDeactived()
// `order` is the popup's sibling index under the popup root (higher draws above).
#include <any>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace game {

class SceneAnimation;

class Controller : public engine::Component {
 public:
  int order = 0;
  bool doAnimation = false;
  engine::Ref<game::SceneAnimation> SceneAnimation;

  // The popup's name: its object's name.
  virtual const std::string& SceneName() const;
  virtual void OnActived(const std::any& data);
  virtual void OnDeactived();
  virtual void OnShown(const std::any& data);
  virtual void OnHidden();
  // Closes this popup by name, animated when doAnimation is set.
  virtual void OnClose();
};

}  // namespace game
