#pragma once
// The base of every screen the ScreenManager opens. A screen overrides these hooks and calls the
// base first; its enable and disable hooks are the component's OnEnable and OnDisable (a screen
// is built again on every opening, so they run on every opening and every leaving).
#include <any>
#include <string>

#include "platform/core/Component.h"

namespace engine {

class ScreenBase : public Component {
 public:
  // The data the opener passed.
  virtual void SetData(const std::any& data) { data_ = data; }
  // The screen is being left or closed.
  virtual void OnHide() {}
  // The back key while this screen is on top: a popup screen closes itself, a full screen stays.
  virtual void OnKeyBack();

  const std::string& screenName() const { return name_; }
  bool isPopupScreen() const { return popup_; }
  const std::any& data() const { return data_; }

 private:
  friend class ScreenManager;
  std::string name_;
  bool popup_ = false;
  std::any data_;
};

}  // namespace engine
