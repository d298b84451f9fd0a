#pragma once
// Read-only files under --content DIR: GET /data/PATH and the cover pictures. No name from a
// request ever reaches a file outside DIR: absolute names, ".." segments and links leading out
// are all "not found".
#include <filesystem>
#include <optional>
#include <string>

#include "server/service/Reply.h"

namespace server {

class ContentFiles {
 public:
  // Throws std::runtime_error when `root` is not a folder.
  ContentFiles(const std::filesystem::path& root, std::string cover_token);
  // `path`: the part after "/data/", percent-decoded once.
  Reply Data(const std::string& path) const;
  Reply Cover(const std::optional<std::string>& artist, const std::optional<std::string>& song,
              const std::string& basic_token) const;

  // The file `relative` names below `folder` of the root, if it is a regular file inside the root.
  std::optional<std::filesystem::path> Resolve(const std::string& folder, const std::string& relative) const;

 private:
  Reply Serve(const std::filesystem::path& file) const;

  std::filesystem::path root_;  // canonical
  std::string cover_token_;
};

}  // namespace server
