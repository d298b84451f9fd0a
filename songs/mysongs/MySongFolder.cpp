/*
 * Keeps each song of the player in a folder named after its decimal id, and treats the presence of
 * the record file in it as proof that the song is whole. New content is first built in a separate
 * folder under the same root: Store renames that folder into place, while Stage hands its path to
 * the caller, who passes it to Commit to be swapped with the stored one. Lookups and listings read
 * the disk each time, so nothing here has to be kept in step with it. Most failures come back as
 * text in the caller's `error`, which must be empty on entry because several steps take a
 * non-empty one as a failure.
 */
#include "songs/mysongs/MySongFolder.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/storage/DiskFile.h"
#include "platform/storage/ObjectFile.h"
#include "songs/download/WebRequest.h"
#include "songs/mysongs/MySongIds.h"

namespace game {

namespace fs = std::filesystem;

// The extension is lowered before comparing, so "Tune.MID" passes. A file named just ".mid" does
// not: the filesystem library sees a name without an extension there.
bool MySongFolder::IsMidiFileName(const std::string& path) {
  std::string ext = fs::path(path).extension().string();
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext == ".mid" || ext == ".midi" || ext == ".kar";
}

MySongFolder::MySongFolder(std::string dataFolder) : root_((fs::path(dataFolder) / kFolderName).string()) {}

std::string MySongFolder::SongFolder(std::int32_t id) const {
  return (fs::path(root_) / std::to_string(id)).string();
}

// Looks for the record and not just the folder, since WriteSong writes the record last. A missing
// folder gives false.
bool MySongFolder::Holds(std::int32_t id) const {
  std::error_code ec;
  return fs::is_regular_file(fs::path(SongFolder(id)) / kRecordName, ec);
}

std::optional<std::string> MySongFolder::NewStaging(std::int32_t id, std::string& error) const {
  static std::atomic<unsigned> serial{0};
  // Gives names such as ".importing-1000000007-4321-0": the process id separates two running
  // programs, the counter two calls within one. The leading text is no number, so List passes
  // these folders over.
  const fs::path staging = fs::path(root_) / (std::string(kStagingPrefix) + std::to_string(id) + "-" +
                                              std::to_string(::getpid()) + "-" + std::to_string(serial++));
  std::error_code ec;
  // A killed process with the same id may have left a folder of this name, and its files must not
  // end up in the new song.
  fs::remove_all(staging, ec);
  fs::create_directories(staging, ec);
  if (ec) {
    error = "cannot make " + staging.string() + ": " + ec.message();
    return std::nullopt;
  }
  return staging.string();
}

bool MySongFolder::WriteSong(const std::string& folder, const SongDataModel& song, std::string_view noteFile,
                             const SongPartId& tilePart, std::string& error) {
  const auto check = [&](const engine::IoResult& written) {
    if (!written) error = written.error;
    return error.empty();
  };
  const nlohmann::ordered_json part = {{"track", tilePart.track}, {"channel", tilePart.channel}};
  // The chain stops at the first failed write, so the record is never written after a note file or
  // tile track that failed.
  return check(engine::DiskFile::WriteAtomically((fs::path(folder) / kNotesName).string(), noteFile)) &&
         check(
             engine::ObjectFile::Write((fs::path(folder) / kTileTrackName).string(), kTileTrackType, part)) &&
         check(engine::ObjectFile::Write((fs::path(folder) / kRecordName).string(),
                                         SongDataModel::kObjectType, song.ToJson()));
}

bool MySongFolder::Store(const ImportedSong& imported, std::string& error) const {
  const std::int32_t id = imported.song.id;
  if (Holds(id)) return true;
  const std::optional<std::string> staging = NewStaging(id, error);
  if (!staging) return false;
  // Does nothing once `error` is set, so the first failure is the one reported and later writes
  // are skipped.
  const auto write = [&](const char* name, std::string_view bytes) {
    if (!error.empty()) return;
    const engine::IoResult written =
        engine::DiskFile::WriteAtomically((fs::path(*staging) / name).string(), bytes);
    if (!written) error = written.error;
  };
  if (!imported.backingTrack.empty()) write(kBackingName, imported.backingTrack);
  write(kSourceName, imported.source);
  if (error.empty()) WriteSong(*staging, imported.song, imported.noteFile, imported.tilePart, error);
  std::error_code ec;
  if (error.empty()) {
    // A rename onto a folder that has files in it fails, so a song already stored is never
    // overwritten here.
    fs::rename(*staging, SongFolder(id), ec);
    if (ec && Holds(id)) ec.clear();  // the same song stored meanwhile (another import of the file)
    if (ec) error = "cannot place " + SongFolder(id) + ": " + ec.message();
  }
  if (!error.empty()) fs::remove_all(*staging, ec);
  return error.empty();
}

std::optional<SongPartId> MySongFolder::TileTrack(std::int32_t id) const {
  const std::string path = (fs::path(SongFolder(id)) / kTileTrackName).string();
  const engine::ObjectFileRead read = engine::ObjectFile::Read(path, engine::file_limits::kCatalogue);
  // A song stored without this file is an expected case and is not logged, unlike a file that is
  // there but cannot be used.
  if (read.status == engine::ObjectFileRead::Status::Missing) return std::nullopt;
  // An absent key yields a null value, which fails the integer test, so a damaged file ends in the
  // log line below and not in an exception. The object test has to come first because value()
  // throws on anything else.
  if (read.status == engine::ObjectFileRead::Status::Ok && read.type == kTileTrackType &&
      read.data.is_object() && read.data.value("track", nlohmann::ordered_json()).is_number_integer() &&
      read.data.value("channel", nlohmann::ordered_json()).is_number_integer())
    return SongPartId{read.data["track"].get<int>(), read.data["channel"].get<int>()};
  engine::Log::Error("My songs: " + path + " cannot be read (" +
                     (read.error.empty() ? std::string("not a tile track") : read.error) +
                     "); the song's tiles are taken as the best track's");
  return std::nullopt;
}

std::string MySongFolder::SourceFile(std::int32_t id) const {
  return (fs::path(SongFolder(id)) / kSourceName).string();
}

std::optional<std::string> MySongFolder::Stage(const Rechart& rechart, std::string& error) const {
  const std::int32_t id = rechart.song.id;
  if (!Holds(id)) {
    error = "song " + std::to_string(id) + " is not stored";
    return std::nullopt;
  }
  const std::optional<std::string> staging = NewStaging(id, error);
  if (!staging) return std::nullopt;
  // The files that stay (the backing track, the source) are linked, not copied: a backing track is
  // megabytes, and the old folder goes once the new one is in place.
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(SongFolder(id), ec)) {
    const std::string name = entry.path().filename().string();
    // These three are left out because WriteSong puts new ones in the staging folder.
    if (name == kNotesName || name == kRecordName || name == kTileTrackName || !entry.is_regular_file(ec))
      continue;
    const fs::path target = fs::path(*staging) / name;
    // A refused hard link has its own error code because it is no failure yet: only when the copy
    // fails too does `ec` end the loop.
    std::error_code linked;
    fs::create_hard_link(entry.path(), target, linked);
    if (linked) fs::copy_file(entry.path(), target, ec);
    if (ec) break;
  }
  // Also reached with an error when the song's folder could not be opened, as the loop then runs
  // zero times.
  if (ec) error = "cannot copy the files of " + SongFolder(id) + ": " + ec.message();
  if (error.empty()) WriteSong(*staging, rechart.song, rechart.noteFile, rechart.tilePart, error);
  if (!error.empty()) {
    fs::remove_all(*staging, ec);
    return std::nullopt;
  }
  return staging;
}

bool MySongFolder::Commit(std::int32_t id, const std::string& staged, std::string& error) const {
  std::error_code ec;
  // One step (the two folders swapped), so no moment leaves the song without a folder; the old files
  // are in the staging folder then, which a start removes if they outlive this.
  if (::renameat2(AT_FDCWD, staged.c_str(), AT_FDCWD, SongFolder(id).c_str(), RENAME_EXCHANGE) != 0) {
    // The message is built before the clean-up, which could overwrite errno.
    error = "cannot put the new tiles in place of " + SongFolder(id) + ": " + std::strerror(errno);
    fs::remove_all(staged, ec);
    return false;
  }
  // After the swap this path holds the old files, so it is the previous version that is deleted. A
  // failure from here on only warns, as the new tiles are already in place.
  fs::remove_all(staged, ec);
  if (ec)
    engine::Log::Warning("My songs: the old files of song " + std::to_string(id) + " stay in " + staged +
                         " until the next start: " + ec.message());
  return true;
}

std::optional<SongDataModel> MySongFolder::Read(std::int32_t id) const {
  const std::string path = (fs::path(SongFolder(id)) / kRecordName).string();
  const engine::ObjectFileRead read = engine::ObjectFile::Read(path, engine::file_limits::kCatalogue);
  if (read.status == engine::ObjectFileRead::Status::Missing) return std::nullopt;
  // Every way a record can be bad, including an exception from FromJson, ends in the one handler
  // below, so a damaged song costs List that song alone.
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
    // The whole name must be a number in the player's range: "1000000007" passes, "1000000007-old"
    // stops at the dash, "12" is out of range and "99999999999" overflows the id.
    if (bad != std::errc() || end != name.data() + name.size() || !MySongIds::IsMySong(id) ||
        !entry.is_directory(ec))
      continue;
    if (std::optional<SongDataModel> song = Read(id)) songs.push_back(std::move(*song));
  }
  // Directory order is unspecified, so sorting keeps the list the same from one call to the next.
  std::sort(songs.begin(), songs.end(),
            [](const SongDataModel& a, const SongDataModel& b) { return a.id < b.id; });
  return songs;
}

// Removing a song that has no folder counts as success.
bool MySongFolder::Remove(std::int32_t id, std::string& error) const {
  std::error_code ec;
  fs::remove_all(SongFolder(id), ec);
  if (ec) error = "cannot remove " + SongFolder(id) + ": " + ec.message();
  return !ec;
}

// Looks at the top level only, so the note files inside the song folders are not picked up as
// loose ones.
std::vector<std::string> MySongFolder::LooseFiles() const {
  std::vector<std::string> files;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(root_, ec))
    if (entry.is_regular_file(ec) && IsMidiFileName(entry.path().string()))
      files.push_back(entry.path().string());
  std::sort(files.begin(), files.end());
  return files;
}

// Goes by the name prefix alone and cannot tell a folder in use from an abandoned one, so it must
// not run while a Store, or a Stage awaiting its Commit, is under way.
int MySongFolder::RemoveStaleStaging() const {
  int removed = 0;
  std::error_code ec;
  // Paths are gathered first because deleting entries while iterating leaves it unspecified what
  // the iterator still visits.
  std::vector<fs::path> stale;
  for (const auto& entry : fs::directory_iterator(root_, ec))
    if (entry.path().filename().string().starts_with(kStagingPrefix)) stale.push_back(entry.path());
  for (const fs::path& path : stale)
    if (fs::remove_all(path, ec) > 0) ++removed;
  return removed;
}

// Compares names without touching the disk, so the path returned may not exist. For song
// 1000000007 named Alpha by Beta, "1000000007AlphaBeta.mid" gives its note file; the same name
// with "mp3" gives the backing track only if the record has a non-empty address for one.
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
