/*
 * Writes the files of an in-memory zip below a folder, using libzip. ExtractZipFileAndSave opens
 * the archive, checks its entry count and walks the entries once, copying each accepted one out in
 * small blocks while counting bytes against the limits. Folder entries, refused names and
 * non-regular files are skipped without failing the unpacking, whereas a library error, a failed
 * write or a passed limit ends it with a log line and false. The unique_ptr deleters close the
 * archive and the open entry on those early returns.
 */
#include "songs/samples/zipit.h"

#include <sys/stat.h>
#include <zip.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <memory>

#include "platform/core/Log.h"

namespace game {
namespace {

constexpr std::size_t kBufferBytes = 4096;

struct ZipCloser {
  // Discarding closes the archive without writing any changes back.
  void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct EntryCloser {
  void operator()(zip_file_t* file) const { zip_fclose(file); }
};

bool Fail(const std::string& message) {
  engine::Log::Error("Sample pack not unpacked: " + message);
  return false;
}

// Regular files only: a Unix mode other than a plain file (a link, a device, a FIFO) is refused.
bool IsRegularEntry(zip_t* archive, zip_uint64_t index) {
  zip_uint8_t system = 0;
  zip_uint32_t attributes = 0;
  if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0) return false;
  if (system != ZIP_OPSYS_UNIX) return true;
  // The upper 16 bits hold the Unix mode. A symbolic link with mode 0120777 masks to 0120000 and
  // is refused; type 0 means the archive recorded no file type and is accepted.
  const mode_t type = (attributes >> 16) & S_IFMT;
  return type == 0 || type == S_IFREG;
}

}  // namespace

bool zipit::IsSafeEntryName(std::string_view name) {
  if (name.empty() || name.front() == '/' || name.front() == '\\') return false;
  if (name.find('\0') != std::string_view::npos || name.find(':') != std::string_view::npos) return false;
  std::size_t start = 0;
  // Checks one segment per pass: "a/../b" yields "a", then "..", and is refused. For the last
  // segment `end` is the name's length, so `start` moves one past it and the loop stops. Names
  // such as "a..b" pass, since only whole segments are compared.
  while (start <= name.size()) {
    const std::size_t end = std::min(name.find_first_of("/\\", start), name.size());
    const std::string_view segment = name.substr(start, end - start);
    if (segment == ".." || segment == ".") return false;
    start = end + 1;
  }
  return true;
}

bool zipit::ExtractZipFileAndSave(std::span<const std::uint8_t> data,
                                  const std::optional<std::string>& password, const std::string& outFolder,
                                  const UnpackLimits& limits) {
  zip_error_t error;
  zip_error_init(&error);
  // The 0 leaves ownership of the bytes with the caller, so `data` must stay valid until the
  // archive is closed on return.
  zip_source_t* source = zip_source_buffer_create(data.data(), data.size(), 0, &error);
  if (!source) {
    const std::string message = zip_error_strerror(&error);
    zip_error_fini(&error);
    return Fail(message);
  }
  std::unique_ptr<zip_t, ZipCloser> archive(zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error));
  if (!archive) {
    // Opening takes over the source only on success, so a failure has to free it here. The message
    // is copied before zip_error_fini releases the error.
    zip_source_free(source);
    const std::string message = zip_error_strerror(&error);
    zip_error_fini(&error);
    return Fail(message);
  }
  zip_error_fini(&error);
  if (password && zip_set_default_password(archive.get(), password->c_str()) != 0)
    return Fail(zip_strerror(archive.get()));

  const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
  // Must precede the cast below, which would turn a negative count into a huge one.
  if (count < 0) return Fail(zip_strerror(archive.get()));
  if (static_cast<std::uint64_t>(count) > limits.maxEntries)
    return Fail(std::to_string(count) + " entries, more than " + std::to_string(limits.maxEntries));

  std::uint64_t total = 0;
  std::array<char, kBufferBytes> buffer;
  for (zip_uint64_t index = 0; index < static_cast<zip_uint64_t>(count); ++index) {
    const char* rawName = zip_get_name(archive.get(), index, ZIP_FL_ENC_GUESS);
    if (!rawName) return Fail(zip_strerror(archive.get()));
    const std::string name = rawName;
    // No folder is made for these entries; a file's parent folders are created when the file is
    // written.
    if (!name.empty() && (name.back() == '/' || name.back() == '\\')) continue;  // a folder entry
    if (!IsSafeEntryName(name)) {
      engine::Log::Warning("Sample pack entry not written (its name leaves the pack folder): " + name);
      continue;
    }
    if (!IsRegularEntry(archive.get(), index)) {
      engine::Log::Warning("Sample pack entry not written (not a regular file): " + name);
      continue;
    }
    std::unique_ptr<zip_file_t, EntryCloser> entry(zip_fopen_index(archive.get(), index, 0));
    if (!entry) return Fail(name + ": " + zip_strerror(archive.get()));
    const std::filesystem::path target = std::filesystem::path(outFolder) / name;
    std::error_code ec;
    std::filesystem::create_directories(target.parent_path(), ec);
    if (ec) return Fail(target.parent_path().string() + ": " + ec.message());
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    if (!out) return Fail("cannot write " + target.string());
    std::uint64_t entryBytes = 0;
    for (;;) {
      const zip_int64_t read = zip_fread(entry.get(), buffer.data(), buffer.size());
      if (read < 0) return Fail(name + ": " + zip_file_strerror(entry.get()));
      if (read == 0) break;
      entryBytes += static_cast<std::uint64_t>(read);
      total += static_cast<std::uint64_t>(read);
      // Both limits are tested before the block is written, so no file on disk grows past them. An
      // entry of exactly the limit passes and one more byte fails.
      if (entryBytes > limits.maxEntryBytes)
        return Fail(name + " inflates past the " + std::to_string(limits.maxEntryBytes) +
                    "-byte entry limit");
      if (total > limits.maxTotalBytes)
        return Fail("the pack inflates past its " + std::to_string(limits.maxTotalBytes) + "-byte limit");
      out.write(buffer.data(), read);
      if (!out) return Fail("cannot write " + target.string());
    }
    out.close();
    // Closing flushes the stream's buffer, so a full disk may show up only here.
    if (!out) return Fail("cannot write " + target.string());
  }
  return true;
}

}  // namespace game
