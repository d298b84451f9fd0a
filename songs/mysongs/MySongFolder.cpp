#include "songs/mysongs/MySongFolder.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <filesystem>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/storage/DiskFile.h"
#include "platform/storage/ObjectFile.h"
#include "songs/download/WebRequest.h"
#include "songs/mysongs/MySongIds.h"

namespace game {

namespace fs = std::filesystem;

bool MySongFolder::IsMidiFileName(const std::string& path) {
  std::string ext = fs::path(path).extension().string();
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext == ".mid" || ext == ".midi" || ext == ".kar";
}

MySongFolder::MySongFolder(std::string dataFolder) : root_((fs::path(dataFolder) / kFolderName).string()) {}

std::string MySongFolder::SongFolder(std::int32_t id) const {
  return (fs::path(root_) / std::to_string(id)).string();
}

bool MySongFolder::Holds(std::int32_t id) const {
  std::error_code ec;
  return fs::is_regular_file(fs::path(SongFolder(id)) / kRecordName, ec);
}

bool MySongFolder::Store(const ImportedSong& imported, std::string& error) const {
  const std::int32_t id = imported.song.id;
  if (Holds(id)) return true;
  static std::atomic<unsigned> serial{0};
  const fs::path staging = fs::path(root_) / (std::string(kStagingPrefix) + std::to_string(id) + "-" +
                                              std::to_string(::getpid()) + "-" + std::to_string(serial++));
  std::error_code ec;
  fs::remove_all(staging, ec);
  fs::create_directories(staging, ec);
  if (ec) {
    error = "cannot make " + staging.string() + ": " + ec.message();
    return false;
  }
  const auto write = [&](const char* name, std::string_view bytes) {
    if (!error.empty()) return;
    const engine::IoResult written = engine::DiskFile::WriteAtomically((staging / name).string(), bytes);
    if (!written) error = written.error;
  };
  write(kNotesName, imported.noteFile);
  if (!imported.backingTrack.empty()) write(kBackingName, imported.backingTrack);
  write(kSourceName, imported.source);
  // The record last: a folder with a record is a whole song.
  if (error.empty()) {
    const engine::IoResult written = engine::ObjectFile::Write(
        (staging / kRecordName).string(), SongDataModel::kObjectType, imported.song.ToJson());
    if (!written) error = written.error;
  }
  if (error.empty()) {
    fs::rename(staging, SongFolder(id), ec);
    if (ec && Holds(id)) ec.clear();  // the same song stored meanwhile (another import of the file)
    if (ec) error = "cannot place " + SongFolder(id) + ": " + ec.message();
  }
  if (!error.empty()) fs::remove_all(staging, ec);
  return error.empty();
}

std::optional<SongDataModel> MySongFolder::Read(std::int32_t id) const {
  const std::string path = (fs::path(SongFolder(id)) / kRecordName).string();
  const engine::ObjectFileRead read = engine::ObjectFile::Read(path, engine::file_limits::kCatalogue);
  if (read.status == engine::ObjectFileRead::Status::Missing) return std::nullopt;
  try {
    if (read.status != engine::ObjectFileRead::Status::Ok) throw std::runtime_error(read.error);
    if (read.type != SongDataModel::kObjectType) throw std::runtime_error("not a song record: " + read.type);
    SongDataModel song = SongDataModel::FromJson(read.data);
    // The folder's name is the id: a record copied into another folder is not another song.
    if (song.id != id) throw std::runtime_error("its id " + std::to_string(song.id) + " is not the folder's");
    song.OnAfterSerialize();
    return song;
  } catch (const std::exception& e) {
    engine::Log::Error("My songs: " + path + " cannot be read (" + e.what() + "); the song is left out");
    return std::nullopt;
  }
}

std::vector<SongDataModel> MySongFolder::List() const {
  std::vector<SongDataModel> songs;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(root_, ec)) {
    const std::string name = entry.path().filename().string();
    std::int32_t id = 0;
    const auto [end, bad] = std::from_chars(name.data(), name.data() + name.size(), id);
    if (bad != std::errc() || end != name.data() + name.size() || !MySongIds::IsMySong(id) ||
        !entry.is_directory(ec))
      continue;
    if (std::optional<SongDataModel> song = Read(id)) songs.push_back(std::move(*song));
  }
  std::sort(songs.begin(), songs.end(),
            [](const SongDataModel& a, const SongDataModel& b) { return a.id < b.id; });
  return songs;
}

bool MySongFolder::Remove(std::int32_t id, std::string& error) const {
  std::error_code ec;
  fs::remove_all(SongFolder(id), ec);
  if (ec) error = "cannot remove " + SongFolder(id) + ": " + ec.message();
  return !ec;
}

std::vector<std::string> MySongFolder::LooseFiles() const {
  std::vector<std::string> files;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(root_, ec))
    if (entry.is_regular_file(ec) && IsMidiFileName(entry.path().string()))
      files.push_back(entry.path().string());
  std::sort(files.begin(), files.end());
  return files;
}

int MySongFolder::RemoveStaleStaging() const {
  int removed = 0;
  std::error_code ec;
  std::vector<fs::path> stale;
  for (const auto& entry : fs::directory_iterator(root_, ec))
    if (entry.path().filename().string().starts_with(kStagingPrefix)) stale.push_back(entry.path());
  for (const fs::path& path : stale)
    if (fs::remove_all(path, ec) > 0) ++removed;
  return removed;
}

std::optional<std::string> MySongFolder::StoredFile(const SongDataModel& song,
                                                    const std::string& cacheFileName) const {
  const std::string key = WebRequest::CacheKey(song);
  const fs::path folder = SongFolder(song.id);
  if (cacheFileName == WebRequest::CombineFileSong(key, "mid")) return (folder / kNotesName).string();
  if (cacheFileName == WebRequest::CombineFileSong(key, "mp3") && song.urlSongFile &&
      !song.urlSongFile->empty())
    return (folder / kBackingName).string();
  return std::nullopt;
}

}  // namespace game
