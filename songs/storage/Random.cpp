/*
 * Settles a choice between two lanes with a single random draw.
 */
#include "songs/storage/Random.h"

#include "platform/core/RandomSource.h"

namespace game {

int Random::GetRandomLane(int lanea, int laneb) const {
  return engine::RandomSource::Range(0, 2) == 0 ? laneb : lanea;
}

}  // namespace game
