#pragma once
// The score server: one challenge a UTC day on a song picked from a fixed list, each player's best.
#include <string>
#include <vector>

#include "server/service/Reply.h"
#include "server/store/Store.h"

namespace server {

class ChallengeBoard {
 public:
  ChallengeBoard(Store& store, std::vector<int> songs, Clock clock);
  Reply List();
  // `data`: the form field, a ClientInfo as JSON text.
  Reply AddMe(const std::string& data);

  std::string Today() const;  // "YYYY-MM-DD"
  int TodaysSong() const;

 private:
  Store& store_;
  std::vector<int> songs_;
  Clock clock_;
};

}  // namespace server
