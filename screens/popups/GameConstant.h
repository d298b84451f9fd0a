#pragma once
// The three addresses the settings and the rating open: the privacy page, the terms page and the
// game's store page. They are build settings ("privacyUrl", "termsUrl", "storeUrl"): a web address,
// or the name of a page shipped in the resources folder ("pages/privacy.html"), which is what a
// desktop build without a store or a web site uses.
#include <string>

namespace game {

struct GameConstant {
  static std::string privacyURL();
  static std::string termsofUseURL();
  static std::string GoogleURL();
};

}  // namespace game
