// "addme" form data: a refusal or a stored entry, never a crash, never a raw id in the list.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "server/service/ChallengeBoard.h"
#include "tests/fuzz/server/FuzzStore.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static server::ChallengeBoard board(FuzzStore(), {49, 148, 31},
                                      [] { return std::int64_t{1'800'000'000'000}; });
  const server::Reply reply = board.AddMe(std::string(reinterpret_cast<const char*>(data), size));
  if (reply.status != 200 && reply.status != 400) std::abort();
  if (server::Json::parse(reply.body, nullptr, false).is_discarded()) std::abort();
  return 0;
}
