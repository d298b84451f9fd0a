#pragma once
// One SQLite store for a whole fuzzing run, in a folder of the process's own, removed at exit.
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "server/store/Store.h"

class FuzzStoreFolder {
 public:
  FuzzStoreFolder()
      : folder_(std::filesystem::temp_directory_path() / ("lanesong-fuzz-" + std::to_string(getpid()))) {
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    store_ = server::OpenStore({"sqlite:" + (folder_ / "fuzz.db").string(), false, 1});
  }
  ~FuzzStoreFolder() {
    store_.reset();
    std::filesystem::remove_all(folder_);
  }
  server::Store& store() { return *store_; }

 private:
  std::filesystem::path folder_;
  std::unique_ptr<server::Store> store_;
};

inline server::Store& FuzzStore() {
  static FuzzStoreFolder folder;
  return folder.store();
}
