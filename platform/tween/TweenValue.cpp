#include "platform/tween/TweenValue.h"

#include <array>
#include <new>

namespace engine {

namespace {

// Blocks by size, in steps of 32 bytes up to 256 (every value type here is below 160); larger
// ones go to the global heap. A freed block is kept on its size's list for the next value.
constexpr std::size_t kStep = 32;
constexpr std::size_t kLargestPooled = 256;

struct FreeBlock {
  FreeBlock* next;
};

std::array<FreeBlock*, kLargestPooled / kStep>& FreeLists() {
  static std::array<FreeBlock*, kLargestPooled / kStep> lists{};
  return lists;
}

std::size_t SizeClass(std::size_t size) {
  return (size + kStep - 1) / kStep - 1;
}

}  // namespace

void* TweenValue::operator new(std::size_t size) {
  if (size == 0 || size > kLargestPooled) return ::operator new(size);
  FreeBlock*& list = FreeLists()[SizeClass(size)];
  if (!list) return ::operator new((SizeClass(size) + 1) * kStep);
  FreeBlock* block = list;
  list = block->next;
  return block;
}

void TweenValue::operator delete(void* block, std::size_t size) noexcept {
  if (!block) return;
  if (size == 0 || size > kLargestPooled) return ::operator delete(block);
  FreeBlock*& list = FreeLists()[SizeClass(size)];
  list = ::new (block) FreeBlock{list};
}

}  // namespace engine
