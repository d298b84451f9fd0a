#pragma once
// The "Loading" popup: a spinner over a shade that takes every touch, shown while sign-in or an
// account delete is waited for. Its root carries a plain Controller; callers close it by name
// without animation.
namespace game {

struct LoadingPopup {
  // Registers the popup's template under "Popups/Loading".
  static void Register();
};

}  // namespace game
