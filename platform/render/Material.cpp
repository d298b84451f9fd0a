/*
 * Finds float properties by walking a short list; setting a name replaces its entry before
 * appending, so names stay unique.
 */
#include "platform/render/Material.h"

#include <algorithm>

namespace engine {

void Material::SetFloat(const std::string& name, float value) {
  for (auto& [key, v] : floats_)
    if (key == name) {
      v = value;
      return;
    }
  floats_.emplace_back(name, value);
}

float Material::GetFloat(const std::string& name, float fallback) const {
  for (const auto& [key, v] : floats_)
    if (key == name) return v;
  // HasFloat tells a stored value equal to the fallback from a missing one.
  return fallback;
}

bool Material::HasFloat(const std::string& name) const {
  return std::any_of(floats_.begin(), floats_.end(), [&](const auto& p) { return p.first == name; });
}

}  // namespace engine
