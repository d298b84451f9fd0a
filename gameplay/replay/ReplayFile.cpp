/*
 * Turns a finished run into JSON text and back. ToText writes the fields in a fixed order with the
 * events last; Parse checks them one after another and stops at the first that is missing, of the
 * wrong type or out of range, so a caller gets either a filled ReplayFile or a reason. Load reads
 * the file from disk and passes its bytes to Parse. Member names are spelled out in both
 * directions, so a change to one in ToText needs the same change in Parse.
 */
#include "gameplay/replay/ReplayFile.h"

#include <climits>
#include <cmath>

#include "gameplay/timing/TimingOffsets.h"
#include "platform/crypto/Base64.h"
#include "platform/storage/DiskFile.h"
#include "platform/storage/JsonText.h"

namespace game {
namespace {

using nlohmann::ordered_json;

// The generator's words as little-endian bytes in Base64: 3.4 KB, where decimal text takes 6.9.
std::string EncodeState(const std::vector<std::uint32_t>& words) {
  // The lowest byte goes first whatever the machine's own byte order: 0x01020304 becomes 04 03 02
  // 01.
  engine::Bytes bytes;
  bytes.reserve(words.size() * 4);
  for (std::uint32_t w : words)
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<std::uint8_t>(w >> shift));
  return engine::Base64::Encode(bytes);
}

// Undoes EncodeState. Text that is not Base64, or whose byte count is not a multiple of 4, gives
// none rather than a cut-off last word.
std::optional<std::vector<std::uint32_t>> DecodeState(std::string_view text) {
  const std::optional<engine::Bytes> bytes = engine::Base64::Decode(text);
  if (!bytes || bytes->size() % 4 != 0) return std::nullopt;
  // The words start at zero, which the |= below relies on: 04 03 02 01 builds up 0x04, 0x0304,
  // 0x020304, 0x01020304.
  std::vector<std::uint32_t> words(bytes->size() / 4);
  for (std::size_t i = 0; i < words.size(); ++i)
    for (int b = 0; b < 4; ++b) words[i] |= static_cast<std::uint32_t>((*bytes)[i * 4 + b]) << (8 * b);
  return words;
}

}  // namespace

// ReplayRecorder saves the values under these keys and Parse looks for the same ones, so a key
// added here is both recorded and read back.
const std::vector<std::string>& ReplayFile::PlaySettingKeys() {
  // The audio offset moves every tap's judgement, the visual one where tiles are drawn.
  static const std::vector<std::string> keys = {std::string(TimingOffsets::kAudioKey),
                                                std::string(TimingOffsets::kVisualKey)};
  return keys;
}

std::string ReplayFile::ToText() const {
  // The ordered type keeps members as inserted, so the format number and version come first in the
  // text.
  ordered_json j;
  j["replay"] = kFormat;
  j["version"] = version;
  j["song"] = {{"id", songId}, {"name", songName}, {"noteHash", noteHash}};
  j["random"] = EncodeState(randomState);
  ordered_json settings;
  settings["instrument"] = instrument;
  settings["autoplay"] = autoplay;
  // These share one object with "instrument" and "autoplay"; a settings key of either name would
  // overwrite that value.
  for (const auto& [key, value] : playSettings) settings[key] = value;
  j["settings"] = settings;
  j["session"] = {{"firstTime", firstTime}, {"freeRevives", freeRevives}};
  j["screen"] = {screenWidth, screenHeight};
  // Rounded to whole milliseconds, as event times are: 12.34567 becomes 12346 / 1000 = 12.346.
  j["length"] = static_cast<double>(std::llround(length * 1000.0)) / 1000.0;
  // One event a line: hardly longer, and a person can read it.
  std::string out = j.dump();
  // The object is opened again so the events can be added by hand as its last member. It already
  // has members, so the comma that follows is valid JSON.
  out.pop_back();  // the closing brace
  out += ",\"events\":[";
  const nlohmann::json rows = engine::InputScript::ToRows(events);
  for (std::size_t i = 0; i < rows.size(); ++i) out += (i ? ",\n" : "\n") + rows[i].dump();
  out += "\n]}\n";
  return out;
}

ReplayRead ReplayFile::Parse(std::string_view text) {
  // Each refusal starts with "not a replay: " and carries no ReplayFile, so a half-filled one
  // never gets out.
  auto fail = [](std::string why) { return ReplayRead{std::nullopt, "not a replay: " + std::move(why)}; };
  engine::JsonParse<nlohmann::json> parsed = engine::ParseJson<nlohmann::json>(text);
  if (!parsed) return fail(parsed.error);
  const nlohmann::json& j = *parsed.value;
  if (!j.is_object() || !j.contains("replay")) return fail("no \"replay\" format number");
  if (!j["replay"].is_number_integer() || j["replay"].get<long long>() != kFormat)
    return fail("format " + j["replay"].dump() + " is not the format " + std::to_string(kFormat) +
                " this game reads");
  ReplayFile r;
  // Copies a text member, or returns false and leaves out as it was. The contains test must come
  // first: operator[] on a const JSON object may not be used with a missing key.
  const auto text_of = [&](const nlohmann::json& parent, const char* key, std::string& out) {
    if (!parent.contains(key) || !parent[key].is_string()) return false;
    out = parent[key].get<std::string>();
    return true;
  };
  if (!text_of(j, "version", r.version)) return fail("no text \"version\"");
  if (!j.contains("song") || !j["song"].is_object()) return fail("no \"song\"");
  const nlohmann::json& song = j["song"];
  // Compared as long long before it is narrowed to int; 4294967297 would otherwise turn into song
  // 1.
  if (!song.contains("id") || !song["id"].is_number_integer() || song["id"].get<long long>() <= 0 ||
      song["id"].get<long long>() > INT32_MAX)
    return fail("no song \"id\" above 0");
  r.songId = song["id"].get<int>();
  // The result is ignored on purpose: a replay without a name is still read, with songName left
  // empty.
  text_of(song, "name", r.songName);
  // 64 characters are the 32 bytes of a SHA-256 in hex. Just the length is tested here;
  // ReplayPlayer compares the text with the digest of the note file the run loads.
  if (!text_of(song, "noteHash", r.noteHash) || r.noteHash.size() != 64)
    return fail("no SHA-256 \"noteHash\" of the song's note file");
  std::string random;
  if (!text_of(j, "random", random)) return fail("no text \"random\"");
  const auto state = DecodeState(random);
  if (!state) return fail("\"random\" is not a generator state");
  r.randomState = *state;
  if (!j.contains("settings") || !j["settings"].is_object()) return fail("no \"settings\"");
  const nlohmann::json& settings = j["settings"];
  if (!text_of(settings, "instrument", r.instrument) || r.instrument.empty())
    return fail("no text \"instrument\" in \"settings\"");
  if (!settings.contains("autoplay") || !settings["autoplay"].is_boolean())
    return fail("no boolean \"autoplay\" in \"settings\"");
  r.autoplay = settings["autoplay"].get<bool>();
  // A missing key is no error, and playSettings then has no entry for it. Other members of
  // "settings" are ignored.
  for (const std::string& key : PlaySettingKeys()) {
    if (!settings.contains(key)) continue;
    if (!settings[key].is_number_integer()) return fail("\"" + key + "\" is not a whole number");
    r.playSettings.emplace_back(key, settings[key].get<int>());
  }
  if (!j.contains("session") || !j["session"].is_object()) return fail("no \"session\"");
  const nlohmann::json& session = j["session"];
  if (!session.contains("firstTime") || !session["firstTime"].is_boolean())
    return fail("no boolean \"firstTime\" in \"session\"");
  r.firstTime = session["firstTime"].get<bool>();
  if (!session.contains("freeRevives") || !session["freeRevives"].is_number_integer() ||
      session["freeRevives"].get<long long>() < 0 || session["freeRevives"].get<long long>() > 1000000)
    return fail("no \"freeRevives\" count in \"session\"");
  r.freeRevives = session["freeRevives"].get<int>();
  // Null stands for a missing member, so the checks below can go through one pointer.
  const nlohmann::json* screen = j.contains("screen") ? &j["screen"] : nullptr;
  // Both sides must be above 0 because ReplayPlayer divides by them to scale the positions.
  if (!screen || !screen->is_array() || screen->size() != 2 || !(*screen)[0].is_number_integer() ||
      !(*screen)[1].is_number_integer() || (*screen)[0].get<long long>() <= 0 ||
      (*screen)[1].get<long long>() <= 0 || (*screen)[0].get<long long>() > 65536 ||
      (*screen)[1].get<long long>() > 65536)
    return fail("no \"screen\" [width, height] in pixels");
  r.screenWidth = (*screen)[0].get<int>();
  r.screenHeight = (*screen)[1].get<int>();
  // From 0 to 86400 seconds, one day. ReplayPlayer measures its overrun limit from this value.
  if (!j.contains("length") || !j["length"].is_number() || !(j["length"].get<double>() >= 0) ||
      j["length"].get<double>() > 24 * 60 * 60)
    return fail("no \"length\" in seconds");
  r.length = j["length"].get<double>();
  if (!j.contains("events")) return fail("no \"events\"");
  std::string error;
  // FromRows checks the rows and explains a refusal in error, which then gets the same prefix as
  // the others.
  std::optional<engine::InputScript> events = engine::InputScript::FromRows(j["events"], &error);
  if (!events) return fail(error);
  r.events = events->events();
  return {std::move(r), ""};
}

ReplayRead ReplayFile::Load(const std::string& path) {
  const engine::FileReadResult read = engine::DiskFile::Read(path, {kLargestBytes, "replays"});
  // A failed read keeps its own message, since nothing is known yet about the content.
  if (!read.bytes) return {std::nullopt, read.error};
  ReplayRead r = Parse(*read.bytes);
  // Joins up with Parse's prefix: "a.json is not a replay: no "song"".
  if (!r.replay) r.error = path + " is " + r.error;
  return r;
}

}  // namespace game
