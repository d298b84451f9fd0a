#pragma once
// The key-value settings store: small typed values kept across runs in one JSON file in the data
// folder. Every part of the game uses the one open store. A value keeps the type it was set with:
// GetInt of a key holding a float or a text gives the default. Changes reach the disk on Save, or
// on SaveInBackground where a frame must not wait for the disk.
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

  // Writes the store to its file atomically (the previous file survives a failed write). A
  // background save not yet written is dropped: this one holds its values and newer ones.
  static IoResult Save();
  // Takes a snapshot of the values and writes it on a worker thread, so the caller does not wait
  // for the disk (a file sync and a rename, about 9 ms). Rapid saves are coalesced into the newest.
  // Fails at once only when Save would refuse; a failed write is logged and told by FlushSaves.
  static IoResult SaveInBackground();
  // Waits for the background saves (Open, Close and the end of the program wait too); the first
  // failure since the last call, or success.
  static IoResult FlushSaves();
};

}  // namespace engine
