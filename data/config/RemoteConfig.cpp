#include "data/config/RemoteConfig.h"

namespace game {

const RemoteConfig& CurrentRemoteConfig() {
  static const RemoteConfig defaults;
  return defaults;
}

}  // namespace game
