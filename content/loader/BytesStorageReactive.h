#pragma once
// The versioned loader of raw bytes (a data file); any body is content.
#include <cstdint>
#include <string>
#include <vector>

#include "content/loader/StorageReactive.h"

namespace game {

class BytesStorageReactive : public StorageReactive {
 public:
  BytesStorageReactive() = default;
  explicit BytesStorageReactive(std::string prefixStorage) : StorageReactive(std::move(prefixStorage)) {}

  // The loaded bytes; empty before a successful load.
  const std::vector<std::uint8_t>& bytes() const;

 protected:
  std::string GetResourceExtension() const override { return ".bytes"; }
  std::shared_ptr<const StorageData> Decode(const std::vector<std::uint8_t>& bytes) override;
  const char* KindName() const override { return "data file"; }
};

}  // namespace game
