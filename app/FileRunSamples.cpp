/*
 * Claims `current` on waking and gives it up on destruction only if no later object has taken it.
 */
#include "app/FileRunSamples.h"

#include "platform/storage/BuildSettings.h"

namespace app {

void FileRunSamples::Awake() {
  current = this;
  packs.contentServer = engine::BuildSettings::Get("contentServer");
}

void FileRunSamples::OnDestroy() {
  if (current == this) current = nullptr;
}

}  // namespace app
