#pragma once
// The player record as the server keeps it: the game's 18 keys in the game's order, unknown keys
// dropped, missing ones at a new record's values, and the three totals computed here.
#include <string>

#include "server/service/Reply.h"
#include "server/store/Store.h"

namespace server {

struct NormalisedRecord {
  Json record;      // 18 keys
  PlayerCopy copy;  // record as text, plus the columns the store reads
  std::string profile_facebook_id;
};

// Throws RequestError (400) naming `name` and the key at fault: a wrong type, a text over 64
// characters, a star outside 0..6, a negative score or count, a song id twice in song_data.
NormalisedRecord NormaliseRecord(const Json& raw, const std::string& name);

}  // namespace server
