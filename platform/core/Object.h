#pragma once
// Weak references between scene objects: a Ref<T> reads as empty once its object is destroyed, so a
// late callback can ask "does this component still exist?" instead of keeping a raw pointer.
#include <memory>
#include <type_traits>

namespace engine {

class Object {
 public:
  Object() : alive_(std::make_shared<char>(0)) {}
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() = default;

  std::weak_ptr<char> AliveToken() const { return alive_; }

 protected:
  // Called when the object is destroyed: every Ref to it reads as empty from now on.
  void Kill() { alive_.reset(); }

 private:
  std::shared_ptr<char> alive_;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) : object_(object), token_(object ? object->AliveToken() : std::weak_ptr<char>{}) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : Ref(other.Get()) {}

  T* Get() const { return token_.expired() ? nullptr : object_; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Ref& other) const { return Get() == other.Get(); }
  bool operator==(const T* other) const { return Get() == other; }
  void Reset() { *this = Ref(); }

 private:
  T* object_ = nullptr;
  std::weak_ptr<char> token_;
};

}  // namespace engine
