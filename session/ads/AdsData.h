#pragma once
// One ad request: `id` names it (callers match the ad manager's events on it), `placement` says
// where it was asked for, `data` is whatever the caller attached (a song, an amount).
#include <any>
#include <string>
#include <utility>

namespace game {

struct AdsData {
  std::string id;
  std::string placement;
  std::any data;
  std::any ads;
  int number = 0;
  bool isRequesting = false;
  bool isLoaded = false;

  AdsData() = default;
  AdsData(std::string id, std::string placement, std::any data = {})
      : id(std::move(id)), placement(std::move(placement)), data(std::move(data)) {}

  void Reset() {
    id.clear();
    placement.clear();
    data.reset();
  }
};

}  // namespace game
