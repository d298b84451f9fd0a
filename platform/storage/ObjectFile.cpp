/*
 * Wraps a JSON body and its type tag into one document on disk, and takes such a document apart
 * again. Both directions go through DiskFile; reading adds ParseJson's refusals and then a check
 * of the document's shape before the tag and body are taken out.
 */
#include "platform/storage/ObjectFile.h"

#include "platform/storage/DiskFile.h"
#include "platform/storage/JsonText.h"

namespace engine {

IoResult ObjectFile::Write(const std::string& path, const std::string& type,
                           const nlohmann::ordered_json& data) {
  nlohmann::ordered_json root;
  root["type"] = type;
  root["data"] = data;
  return DiskFile::WriteAtomically(path, root.dump() + "\n");
}

ObjectFileRead ObjectFile::Read(const std::string& path, FileLimit limit) {
  ObjectFileRead result;
  FileReadResult read = DiskFile::Read(path, limit);
  if (read.missing) return result;
  // Set ahead of the checks, so an early return below needs only its message; Ok replaces it once
  // they have passed.
  result.status = ObjectFileRead::Status::Damaged;
  if (!read.bytes) {
    result.error = read.error;
    return result;
  }
  JsonParse<nlohmann::ordered_json> parsed = ParseJson<nlohmann::ordered_json>(*read.bytes);
  if (!parsed) {
    result.error = "Not an object file (" + parsed.error + "): " + path;
    return result;
  }
  nlohmann::ordered_json& root = *parsed.value;
  // contains comes before operator[], which would insert a null for an absent key.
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
