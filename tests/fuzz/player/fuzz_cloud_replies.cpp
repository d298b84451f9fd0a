// Any reply body through every cloud reply reader and the profile readers: a record or none, never
// a crash. The queued device stamps of records read from "Login" replies run as they are made.
#include <cstddef>
#include <cstdint>
#include <string>

#include "data/storage/MainThread.h"
#include "platform/core/Log.h"
#include "player/CloudModels.h"
#include "player/FBProfile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = (engine::Log::SetConsoleEnabled(false), true);
  (void)quiet;
  const std::string text(reinterpret_cast<const char*>(data), size);
  (void)game::ReadCloudDataModel(text);
  (void)game::ReadCloudLoginModel(text);
  (void)game::ReadCloudLeaderboard(text);
  (void)game::ReadCloudEachSongLeaderboard(text);
  (void)game::FBProfile::FromJson(text);
  (void)game::FBProfileFriends::FromJson(text);
  game::MainThread::MTProcess();
  return 0;
}
