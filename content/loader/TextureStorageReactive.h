#pragma once
// The versioned loader of a picture (PNG or JPEG); the only loader that sends its headers.
#include <memory>
#include <string>

#include "content/loader/StorageReactive.h"

namespace game {

class TextureStorageReactive : public StorageReactive {
 public:
  TextureStorageReactive() = default;
  explicit TextureStorageReactive(std::string prefixStorage) : StorageReactive(std::move(prefixStorage)) {}

  // The loaded picture; null before a successful load.
  std::shared_ptr<engine::Texture> texture2D() const;

 protected:
  std::shared_ptr<const StorageData> Decode(const std::vector<std::uint8_t>& bytes) override;
  bool SendsHeaders() const override { return true; }
  const char* KindName() const override { return "picture"; }
};

}  // namespace game
