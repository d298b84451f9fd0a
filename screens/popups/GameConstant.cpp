/*
 * Reads each of the three addresses from the build settings at every call, keeping no copy of its
 * own here.
 */
#include "screens/popups/GameConstant.h"

#include "platform/storage/BuildSettings.h"

namespace game {

std::string GameConstant::privacyURL() {
  return engine::BuildSettings::Get("privacyUrl");
}

std::string GameConstant::termsofUseURL() {
  return engine::BuildSettings::Get("termsUrl");
}

std::string GameConstant::GoogleURL() {
  return engine::BuildSettings::Get("storeUrl");
}

}  // namespace game
