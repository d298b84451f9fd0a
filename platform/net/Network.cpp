/*
 * Holds one process-wide offline flag, atomic so that different threads may set and read it.
 */
#include "platform/net/Network.h"

#include <atomic>

namespace engine {
namespace {

std::atomic<bool> offline{false};

}  // namespace

bool Network::IsReachable() {
  return !offline.load(std::memory_order_relaxed);
}

void Network::SetOffline(bool value) {
  offline.store(value, std::memory_order_relaxed);
}

}  // namespace engine
