#include "platform/storage/ObjectFile.h"

#include "platform/storage/DiskFile.h"

namespace engine {

IoResult ObjectFile::Write(const std::string& path, const std::string& type,
                           const nlohmann::ordered_json& data) {
  nlohmann::ordered_json root;
  root["type"] = type;
  root["data"] = data;
  return DiskFile::WriteAtomically(path, root.dump() + "\n");
}

ObjectFileRead ObjectFile::Read(const std::string& path) {
  ObjectFileRead result;
  FileReadResult read = DiskFile::Read(path);
  if (read.missing) return result;
  result.status = ObjectFileRead::Status::Damaged;
  if (!read.bytes) {
    result.error = read.error;
    return result;
  }
  nlohmann::ordered_json root = nlohmann::ordered_json::parse(*read.bytes, nullptr, false);
  if (!root.is_object() || !root.contains("type") || !root["type"].is_string() || !root.contains("data")) {
    result.error = "Not an object file (damaged or truncated): " + path;
    return result;
  }
  result.status = ObjectFileRead::Status::Ok;
  result.type = root["type"].get<std::string>();
  result.data = std::move(root["data"]);
  return result;
}

}  // namespace engine
