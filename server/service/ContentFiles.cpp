/*
 * Serves files from the data and covers folders under one content root. Data takes a relative path
 * from the caller, while Cover builds a file name from artist and song; both go through Resolve,
 * which yields a path only for a regular file inside the root, and then through Serve, which reads
 * it whole into the reply. The root is made canonical once in the constructor, and Resolve's check
 * relies on that form.
 */
#include "server/service/ContentFiles.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "platform/crypto/Sha256.h"

namespace server {
namespace {

// 256 MiB. Serve holds the whole file in memory, so a larger one is answered as not found.
constexpr std::uintmax_t kMaxFileBytes = 256ull << 20;

std::string ContentType(const std::filesystem::path& file) {
  const std::string extension = file.extension().string();
  if (extension == ".json") return "application/json";
  if (extension == ".txt") return "text/plain; charset=utf-8";
  if (extension == ".png") return "image/png";
  if (extension == ".jpg" || extension == ".jpeg") return "image/jpeg";
  if (extension == ".svg") return "image/svg+xml";
  if (extension == ".mp3") return "audio/mpeg";
  if (extension == ".ogg") return "audio/ogg";
  if (extension == ".wav") return "audio/wav";
  if (extension == ".zip") return "application/zip";
  return "application/octet-stream";
}

std::string WithoutSpaces(std::string text) {
  std::erase(text, ' ');
  return text;
}

// Compares whole path components, so /srv/content2 is not within /srv/content, as a plain text
// prefix would claim. The root itself does not count as within. Both paths must be canonical.
bool IsWithin(const std::filesystem::path& file, const std::filesystem::path& root) {
  const auto mismatch = std::mismatch(root.begin(), root.end(), file.begin(), file.end());
  return mismatch.first == root.end() && mismatch.second != file.end();
}

}  // namespace

ContentFiles::ContentFiles(const std::filesystem::path& root, std::string cover_token)
    : cover_token_(std::move(cover_token)) {
  std::error_code error;
  root_ = std::filesystem::canonical(root, error);
  if (error || !std::filesystem::is_directory(root_))
    throw std::runtime_error("--content " + root.string() + " is not a folder");
}

std::optional<std::filesystem::path> ContentFiles::Resolve(const std::string& folder,
                                                           const std::string& relative) const {
  // A leading slash would make the path absolute, and joining it with / would then discard the
  // root. A NUL would cut the name short in the system call.
  if (relative.empty() || relative.find('\0') != std::string::npos || relative.front() == '/' ||
      relative.front() == '\\')
    return std::nullopt;
  std::size_t start = 0;
  // Looks at each piece between separators: a/../b is refused, a..b is not. With <=, a trailing
  // slash yields one last empty piece, which is harmless.
  while (start <= relative.size()) {
    const std::size_t end = std::min(relative.find_first_of("/\\", start), relative.size());
    if (relative.compare(start, end - start, "..") == 0) return std::nullopt;
    start = end + 1;
  }
  std::error_code error;
  // canonical() follows every link, so a link pointing out of the root is caught below.
  const std::filesystem::path file = std::filesystem::canonical(root_ / folder / relative, error);
  // A missing file already fails in canonical(); folders and devices fail the regular file test.
  if (error || !IsWithin(file, root_) || !std::filesystem::is_regular_file(file, error)) return std::nullopt;
  return file;
}

Reply ContentFiles::Serve(const std::filesystem::path& file) const {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(file, error);
  if (error || size > kMaxFileBytes) return RequestError(404, "no such file").ToReply();
  std::ifstream in(file, std::ios::binary);
  std::string body((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A file that could not be opened leaves the stream failed without end of file, and is answered
  // here instead of as an empty body.
  if (!in.good() && !in.eof()) return RequestError(500, "the file cannot be read").ToReply();
  return Reply{200, std::move(body), ContentType(file), {}};
}

Reply ContentFiles::Data(const std::string& path) const {
  const auto file = Resolve("data", path);
  if (!file) return RequestError(404, "no such file").ToReply();
  return Serve(*file);
}

Reply ContentFiles::Cover(const std::optional<std::string>& artist, const std::optional<std::string>& song,
                          const std::string& basic_token) const {
  // An empty cover_token_ turns this check off.
  if (!cover_token_.empty() && !engine::ConstantTimeEquals(basic_token, cover_token_))
    return RequestError(401, "basicToken is wrong").ToReply();
  if (!artist || artist->empty()) return RequestError(400, "artist is missing").ToReply();
  // \"My Song\" by \"The Band\" becomes MySong_TheBand.png; without a song the name starts with
  // the underscore.
  const std::string name = WithoutSpaces(song.value_or("")) + "_" + WithoutSpaces(*artist) + ".png";
  // A separator in the artist or song would lead into a subfolder, while a cover is a single name
  // in covers.
  if (name.find_first_of("/\\") != std::string::npos) return RequestError(404, "no such cover").ToReply();
  const auto file = Resolve("covers", name);
  if (!file) return RequestError(404, "no such cover").ToReply();
  return Serve(*file);
}

}  // namespace server
