#pragma once
// One SQLite store for a whole fuzzing run, in a folder of the process's own.
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "server/store/Store.h"

inline server::Store& FuzzStore() {
  static const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("lanesong-fuzz-" + std::to_string(getpid()));
  static std::unique_ptr<server::Store> store = [] {
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return server::OpenStore({"sqlite:" + (folder / "fuzz.db").string(), false, 1});
  }();
  return *store;
}
