#pragma once
// A keyframe animation of UI properties, played by name by an AnimationPlayer. Each track moves
// one property of the player's object or of a child (by path) through its keys, linearly.
#include <string>
#include <vector>

namespace engine {

enum class AnimatedProperty {
  PositionX,  // anchored x
  PositionY,  // anchored y
  Scale,      // uniform x and y scale
  Rotation,   // degrees
  Alpha,      // CanvasGroup alpha when there is one, else the graphic's colour alpha
  Active,     // > 0.5 active
};

struct AnimationKey {
  float time;  // seconds from the clip's start
  float value;
};

struct AnimationTrack {
  std::string path;  // child path below the player's object; empty for the object itself
  AnimatedProperty property;
  std::vector<AnimationKey> keys;  // in time order

  float Evaluate(float time) const;
};

struct AnimationClip {
  std::string name;
  float length = 0.0f;  // seconds
  bool loop = false;
  std::vector<AnimationTrack> tracks;
};

}  // namespace engine
