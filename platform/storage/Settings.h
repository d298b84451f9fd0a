#pragma once
// The key-value settings store: small typed values kept across runs in one JSON file in the data
// folder. Every part of the game uses the one open store. A value keeps the type it was set with:
// GetInt of a key holding a float or a text gives the default. Changes reach the disk on Save.
#include <string>
#include <string_view>

#include "platform/storage/IoResult.h"

namespace engine {

class Settings {
 public:
  // Opens the store kept in `path`, reading it if it exists; earlier unsaved changes are dropped.
  // Temporary files of an interrupted save are removed first. A file that cannot be read (damaged,
  // not a JSON object, nested too deep, over the 4 MiB limit) is moved aside as
  // `path`.damaged-<time> and the store starts empty; should the move fail, Save refuses to
  // overwrite the file. Until Open, the store is in memory only.
  static void Open(const std::string& path);
  // Back to an unopened, empty, in-memory store (tests).
  static void Close();
  // Where the last Open moved a damaged file (to tell the player once), or the empty text.
  static const std::string& DamagedCopy();

  // An integer outside int's range gives the default (logged).
  static int GetInt(std::string_view key, int defaultValue = 0);
  static void SetInt(std::string_view key, int value);
  static float GetFloat(std::string_view key, float defaultValue = 0.0f);
  static void SetFloat(std::string_view key, float value);
  static std::string GetString(std::string_view key, std::string_view defaultValue = "");
  static void SetString(std::string_view key, std::string_view value);

  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();

  // Writes the store to its file atomically (the previous file survives a failed write).
  static IoResult Save();
};

}  // namespace engine
