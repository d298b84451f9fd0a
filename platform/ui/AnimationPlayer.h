#pragma once
// Plays AnimationClips on its object: by name from its list, or a clip set directly. Runs on
// unscaled time by default, so menus animate while the game is paused.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/ui/AnimationClip.h"

namespace engine {

class AnimationPlayer : public Component {
 public:
  bool unscaledTime = true;
  bool playOnEnable = false;  // plays `clip` when enabled

  void AddClip(std::shared_ptr<const AnimationClip> clip);
  void SetClip(std::shared_ptr<const AnimationClip> clip) { clip_ = std::move(clip); }
  const AnimationClip* clip() const { return clip_.get(); }
  // Plays the set clip from its start.
  void Play();
  // Plays the named clip from its start; false (and a warning) when it has no such clip.
  bool Play(const std::string& name);
  void Stop();
  bool isPlaying() const { return playing_; }
  // Puts the clip's properties at `time` without playing (also used for the first frame).
  void Sample(float time);

  void OnEnable() override;
  void Update() override;

 private:
  std::vector<std::shared_ptr<const AnimationClip>> clips_;
  std::shared_ptr<const AnimationClip> clip_;
  float time_ = 0.0f;
  bool playing_ = false;
};

}  // namespace engine
