#pragma once
// How a sprite is drawn beyond its colour: a named effect with float properties.
//   "" (default)  the sprite as it is
//   "RadialCut"   hides "_Arc2" degrees of the picture, swept clockwise from the top (a countdown ring)
#include <string>
#include <utility>
#include <vector>

namespace engine {

class Material {
 public:
  explicit Material(std::string effect = {}) : effect_(std::move(effect)) {}

  const std::string& effect() const { return effect_; }
  void SetFloat(const std::string& name, float value);
  // The property's value, or `fallback` when it was never set.
  float GetFloat(const std::string& name, float fallback = 0.0f) const;
  bool HasFloat(const std::string& name) const;

 private:
  std::string effect_;
  std::vector<std::pair<std::string, float>> floats_;  // a handful per material
};

}  // namespace engine
