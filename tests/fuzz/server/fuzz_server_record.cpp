// The player record normaliser on any JSON text: a refusal or 18 keys, never a crash.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "server/service/JsonFields.h"
#include "server/service/PlayerRecord.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    const server::Json raw = server::ParseJson(std::string(reinterpret_cast<const char*>(data), size), "r");
    const server::NormalisedRecord normalised = server::NormaliseRecord(raw, "r");
    if (normalised.record.size() != 18) std::abort();
    // What is stored reads back as the same record.
    if (server::NormaliseRecord(server::Json::parse(normalised.copy.record), "r").record != normalised.record)
      std::abort();
  } catch (const server::RequestError&) {
  }
  return 0;
}
