/*
 * Derives file names and storage ids from addresses by plain text work, without touching the disk.
 * GetStorageData joins the name from FileNameOf with the number from VersionOf, and PrefixStorage
 * cleans that through NormalizeFileName and puts the folder in front. The version is part of the
 * id, so a new "v" value leads to a new file and the old copy is no longer found. Changing any of
 * these rules makes existing device and built-in copies unreachable.
 */
#include "content/loader/StorageNames.h"

#include <charconv>

#include "platform/crypto/Sha256.h"

namespace game {
namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The address without its fragment, split into the part before "?" and the query after it.
struct AddressParts {
  std::string_view beforeQuery;
  std::string_view query;
};

// The fragment goes first, so a "?" after "#" is not taken for a query: "f.json?v=3#top" gives
// "f.json" and "v=3".
AddressParts Split(std::string_view uri) {
  if (const std::size_t hash = uri.find('#'); hash != std::string_view::npos) uri = uri.substr(0, hash);
  const std::size_t question = uri.find('?');
  if (question == std::string_view::npos) return {uri, {}};
  return {uri.substr(0, question), uri.substr(question + 1)};
}

bool KeptInFileName(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.' ||
         c == '-' || c == ' ' || (c >= '\t' && c <= '\r');
}

}  // namespace

// Decodes in a single pass and does not look at its own output again: "%2541" becomes "%41", not
// "A".
std::string StorageNames::PercentDecode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size()) {
      const int high = HexValue(text[i + 1]);
      const int low = HexValue(text[i + 2]);
      if (high >= 0 && low >= 0) {
        out += static_cast<char>(high * 16 + low);
        i += 2;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

std::string StorageNames::PercentEncode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char ch : text) {
    // Unsigned, so that bytes above 127 give table indexes from 0 to 15: 0xC3 becomes "%C3".
    const auto c = static_cast<unsigned char>(ch);
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '.' || c == '_' || c == '~';
    if (plain) {
      out += ch;
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

// Pieces are cut before decoding, so an encoded "%26" stays inside its value. "a=1&b=2;a=3" gives
// a as "1,3" and b as "2".
std::map<std::string, std::string> StorageNames::DecodeQueryParameters(std::string_view uri) {
  std::map<std::string, std::string> parameters;
  std::string_view query = Split(uri).query;
  while (!query.empty()) {
    const std::size_t end = query.find_first_of("&;");
    const std::string_view piece = query.substr(0, end);
    query = end == std::string_view::npos ? std::string_view{} : query.substr(end + 1);
    // The piece's non-empty parts between "=": the key, then the value (several parts keep their "=").
    std::string key;
    std::string value;
    int parts = 0;
    std::string_view rest = piece;
    while (!rest.empty()) {
      const std::size_t equals = rest.find('=');
      const std::string_view part = rest.substr(0, equals);
      rest = equals == std::string_view::npos ? std::string_view{} : rest.substr(equals + 1);
      // Empty parts are not counted: "k==x" reads as "k=x", and "=x" makes x the key with an empty
      // value.
      if (part.empty()) continue;
      if (parts == 0) {
        key = PercentDecode(part);
      } else {
        if (parts > 1) value += '=';
        value += PercentDecode(part);
      }
      ++parts;
    }
    if (parts == 0) continue;
    const auto [entry, inserted] = parameters.emplace(key, value);
    // emplace leaves an existing entry alone, so the repeated value is appended here.
    if (!inserted) entry->second += "," + value;
  }
  return parameters;
}

std::string StorageNames::FileNameOf(std::string_view uri) {
  std::string_view path = Split(uri).beforeQuery;
  if (const std::size_t scheme = path.find("://"); scheme != std::string_view::npos) {
    path = path.substr(scheme + 3);
    const std::size_t slash = path.find('/');
    // An address with a host but no path gives an empty name; the host is not mistaken for a file.
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash);
  }
  const std::size_t last = path.rfind('/');
  // The last segment is cut before decoding, so an encoded "%2F" can put a slash into the result.
  // GetStorageData removes it: "a%2Fb.json?v=2" becomes "ab.json_v2".
  return PercentDecode(last == std::string_view::npos ? path : path.substr(last + 1));
}

std::int32_t StorageNames::VersionOf(std::string_view uri) {
  const auto parameters = DecodeQueryParameters(uri);
  const auto v = parameters.find("v");
  if (v == parameters.end()) return 0;
  std::string_view text = v->second;
  // from_chars accepts a minus but no plus, so one leading plus is dropped.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  std::int32_t version = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), version);
  // The whole value must be a number in range: "3b", or a repeated "v" joined as "3,4", counts as
  // version 0.
  if (error != std::errc{} || end != text.data() + text.size()) return 0;
  return version;
}

std::string StorageNames::GetStorageData(std::string_view uri, std::string_view specialFileName) {
  std::string name;
  if (!specialFileName.empty()) {
    name = specialFileName;
  } else {
    for (const char c : FileNameOf(uri))
      if (c != '/') name += c;
  }
  return name + "_v" + std::to_string(VersionOf(uri));
}

// The folder part of a special name is dropped here: "Covers/MySong_TheBand_v3" becomes
// "MySong_TheBand_v3". The digest is taken over the segment before cleaning, which keeps the
// removed bytes significant.
std::string StorageNames::NormalizeFileName(std::string_view storageName) {
  const std::size_t slash = storageName.rfind('/');
  const std::string_view segment =
      slash == std::string_view::npos ? storageName : storageName.substr(slash + 1);
  std::string kept;
  for (const char c : segment)
    if (KeptInFileName(static_cast<unsigned char>(c))) kept += c;
  if (kept.size() == segment.size()) return kept;
  return kept + "-" + engine::Sha256::HexDigest(segment).substr(0, 8);
}

std::string StorageNames::PrefixStorage(std::string_view prefix, std::string_view storageName) {
  return std::string(kStorageParent) + "/" + std::string(prefix) + "/" + NormalizeFileName(storageName);
}

}  // namespace game
