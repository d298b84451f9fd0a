#pragma once
// One song of the catalogue: names, unlock kind and price, the tabs that list it, the addresses of
// its note file and backing track, ticks per tile, theme and speed parts. Text fields are absent
// (std::nullopt) until read; the two part lists are derived from their texts by SetPart.
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "data/tables/XField.h"

namespace game {

class SongDataModel {
 public:
  std::int32_t id = 0;
  std::optional<std::string> songName;
  std::optional<std::string> author;
  std::optional<std::string> genres;  // "other" after reading when empty
  std::optional<std::string> tag;
  std::optional<std::string> typeData;  // "free", "diamond", "ads"
  std::int32_t typeValue = 0;           // price in diamonds of a "diamond" song
  std::vector<std::string> location;    // the tabs that list the song
  std::optional<std::string> urlMidiFile;
  std::optional<std::string> urlSongFile;
  std::int32_t tickPerTile = 48;
  std::optional<std::string> theme;
  std::optional<std::string> durationPart;  // "0;30;60"
  std::optional<std::string> speedOnPart;   // "1;1.2;1.5"
  std::optional<std::vector<float>> SpeedOnpart;
  std::optional<std::vector<float>> DurationPart;

  SongDataModel() = default;
  SongDataModel(std::int32_t id, std::string songName, std::string author, std::string typeData,
                std::int32_t typeValue, std::string location, std::string urlMidiFile,
                std::string urlSongFile);

  // The first location (the song's type for analytics), or the empty text.
  std::string SongType() const;

  // Called once per song after the catalogue is read: an empty `genres` becomes "other", then the
  // part lists are read from their texts.
  void OnAfterSerialize();
  // Reads both ";"-separated texts into DurationPart and SpeedOnpart when they have as many pieces.
  // Reading stops at the first piece that is not a number: a failure in the durations sets neither
  // list, a failure in the speeds leaves DurationPart set. An absent text counts as empty.
  void SetPart(const std::optional<std::string>& durations, const std::optional<std::string>& speeds);

  // The JSON form: one member per field, in field order, absent values as null.
  nlohmann::ordered_json ToJson() const;
  // Reads the JSON form; a missing member keeps the default. Throws nlohmann::json::exception on a
  // member of the wrong type.
  static SongDataModel FromJson(const nlohmann::ordered_json& json);

  static const std::vector<XField<SongDataModel>>& XFields();
  static constexpr const char* kObjectType = "SongDataModel";

  bool operator==(const SongDataModel&) const = default;
};

}  // namespace game
