#pragma once
// Whole-object files in the app's persistent data folder (the player record, the parsed catalogue).
// Paths are the data folder, "/", then the given relative name (which may contain sub-folders).
// Files are written atomically: a failed save keeps the previous file.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/storage/ObjectForm.h"
#include "data/storage/StorageError.h"
#include "platform/core/Log.h"
#include "platform/storage/IoResult.h"
#include "platform/storage/ObjectFile.h"

namespace game {

class FileHelper {
 public:
  // The data folder, fixed for the app's lifetime.
  static std::string DataPath();
  static std::string GetPersistentDataPath() { return DataPath(); }

  // Writes `data` under fileName, replacing any previous file. Throws StorageError (WriteFailed).
  template <class T>
  static void SaveObjectToLocal(const T& data, const std::string& fileName);
  // The object in fileName. None, with an info log, when there is no file. Throws StorageError
  // (DamagedFile) when the file cannot be read as this object: not JSON, another type tag, fields
  // of the wrong kind, over `limit`, or not a regular file.
  template <class T>
  static std::optional<T> LoadObjectFromLocal(const std::string& fileName, engine::FileLimit limit);

  // DataPath, "/", fileName.
  static std::string GetAbsolutePath(const std::string& fileName) { return FullPath(fileName); }
  // Where downloaded archives are kept: DataPath + "/Zip".
  static std::string GetStorageZipPath() { return FullPath("Zip"); }
  // Writes the bytes under the absolute path (folders made as needed) through a temporary file and a
  // rename, so a failed write keeps the previous copy.
  static engine::IoResult SaveData2Storage(const std::string& fileName,
                                           const std::vector<std::uint8_t>& data);
  // Writing into the app's own resources is an authoring step; the game never does it.
  static void SaveData2Resource(const std::string& /*fileName*/, const std::vector<std::uint8_t>& /*data*/,
                                const std::string& /*ext*/) {}

  static bool ExistsDiretory(const std::string& dirName);
  static bool ExistsFile(const std::string& fileName);
  // The extension of the last path segment with its dot (".inc"), or the empty text.
  static std::string GetExtension(const std::string& fileName);

 private:
  static std::string FullPath(const std::string& fileName) { return DataPath() + "/" + fileName; }
};

template <class T>
void FileHelper::SaveObjectToLocal(const T& data, const std::string& fileName) {
  const std::string path = FullPath(fileName);
  engine::IoResult written =
      engine::ObjectFile::Write(path, ObjectForm<T>::Type(), ObjectForm<T>::ToJson(data));
  if (!written) throw StorageError(StorageError::Kind::WriteFailed, "Save failed: " + written.error);
}

template <class T>
std::optional<T> FileHelper::LoadObjectFromLocal(const std::string& fileName, engine::FileLimit limit) {
  const std::string path = FullPath(fileName);
  engine::ObjectFileRead read = engine::ObjectFile::Read(path, limit);
  switch (read.status) {
    case engine::ObjectFileRead::Status::Missing:
      engine::Log::Info(fileName + " can not be found: " + path);  // no copy yet: the caller decides
      return std::nullopt;
    case engine::ObjectFileRead::Status::Damaged:
      throw StorageError(StorageError::Kind::DamagedFile, read.error);
    case engine::ObjectFileRead::Status::Ok:
      break;
  }
  if (read.type != ObjectForm<T>::Type())
    throw StorageError(StorageError::Kind::DamagedFile,
                       path + " holds a " + read.type + ", not a " + ObjectForm<T>::Type());
  try {
    return ObjectForm<T>::FromJson(read.data);
  } catch (const nlohmann::json::exception& e) {
    throw StorageError(StorageError::Kind::DamagedFile,
                       "Damaged " + read.type + " in " + path + ": " + e.what());
  }
}

}  // namespace game
