/*
 * Turns a song cell's badge objects on or off by comparing each row's name with the song's tag.
 */
#include "screens/songlist/ItemSongTagElement.h"

#include <algorithm>
#include <cctype>

#include "platform/core/GameObject.h"

namespace game {

bool ItemSongTagElement::Matches(std::string_view rowName, std::string_view tagName) {
  return rowName.size() == tagName.size() &&
         std::equal(rowName.begin(), rowName.end(), tagName.begin(), [](char a, char b) {
           // std::tolower is undefined for negative values, so a plain char must go through
           // unsigned char first.
           return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
         });
}

void ItemSongTagElement::UpdateTag(const std::string& tagName) {
  // Rows that don't match are switched off explicitly, which clears the badge left by a cell's
  // previous song.
  for (const ItemSongTagElementModel& row : tags)
    if (row.go) row.go->SetActive(!tagName.empty() && Matches(row.tagName, tagName));
}

}  // namespace game
