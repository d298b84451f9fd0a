#pragma once
// Whole-object files: one JSON document {"type": TAG, "data": BODY}, replaced atomically on write.
// Reading tells a missing file apart from a damaged one (not JSON, nested too deep, no type tag,
// over its size limit, unreadable).
#include <nlohmann/json.hpp>
#include <string>

#include "platform/storage/DiskFile.h"
#include "platform/storage/IoResult.h"

namespace engine {

struct ObjectFileRead {
  enum class Status { Ok, Missing, Damaged };
  Status status = Status::Missing;
  std::string type;             // the type tag, when Ok
  nlohmann::ordered_json data;  // the body, when Ok
  std::string error;            // why, when Damaged
};

class ObjectFile {
 public:
  static IoResult Write(const std::string& path, const std::string& type, const nlohmann::ordered_json& data);
  static ObjectFileRead Read(const std::string& path, FileLimit limit = file_limits::kAnyFile);
};

}  // namespace engine
