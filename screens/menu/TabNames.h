#pragma once
// What a home tab shows for a catalogue location: the locations are ids ("hot", "mp3"), the tabs
// show names. A location without a name of its own shows its id with a capital first letter.
#include <cctype>
#include <string>
#include <string_view>
#include <utility>

namespace game {

struct TabNames {
  static std::string Of(std::string_view location) {
    static constexpr std::pair<std::string_view, std::string_view> kNames[] = {
        {"hot", "Popular"}, {"piano", "Piano"}, {"mp3", "Band"}};
    for (const auto& [id, name] : kNames)
      if (id == location) return std::string(name);
    std::string shown(location);
    if (!shown.empty()) shown[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(shown[0])));
    return shown;
  }
};

}  // namespace game
