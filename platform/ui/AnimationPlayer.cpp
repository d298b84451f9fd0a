/*
 * Advances the current clip's clock once a frame and writes its tracks' values at that time into
 * the object and its children. Starting a clip and each playing frame both end in Sample, which
 * neither reads nor moves the clock, so it can also pose the object while nothing plays.
 */
#include "platform/ui/AnimationPlayer.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace engine {

void AnimationPlayer::AddClip(std::shared_ptr<const AnimationClip> clip) {
  // The first clip added becomes the current one unless one is already set, so Play() works
  // without a name.
  if (!clip_) clip_ = clip;
  clips_.push_back(std::move(clip));
}

void AnimationPlayer::Play() {
  if (!clip_) return;
  time_ = 0.0f;
  playing_ = true;
  // Shows the first pose at once instead of leaving the old one until the next Update.
  Sample(0.0f);
}

bool AnimationPlayer::Play(const std::string& name) {
  for (const auto& c : clips_)
    if (c->name == name) {
      clip_ = c;
      Play();
      return true;
    }
  Log::Warning("AnimationPlayer: no clip \"" + name + "\" on " + gameObject()->name());
  return false;
}

void AnimationPlayer::Stop() {
  playing_ = false;
}

void AnimationPlayer::Sample(float time) {
  if (!clip_) return;
  for (const AnimationTrack& track : clip_->tracks) {
    Transform* t = track.path.empty() ? &transform() : transform().Find(track.path);
    if (!t) continue;
    const float v = track.Evaluate(time);
    GameObject* go = t->gameObject();
    switch (track.property) {
      case AnimatedProperty::PositionX:
        t->localPosition.x = v;
        break;
      case AnimatedProperty::PositionY:
        t->localPosition.y = v;
        break;
      case AnimatedProperty::Scale:
        t->localScale = {v, v, t->localScale.z};
        break;
      case AnimatedProperty::Rotation:
        t->localRotation = v;
        break;
      case AnimatedProperty::Alpha:
        if (auto* g = go->GetComponent<CanvasGroup>())
          g->alpha = v;
        else if (auto* graphic = go->GetComponent<Graphic>())
          graphic->color.a = v;
        break;
      case AnimatedProperty::Active:
        go->SetActive(v > 0.5f);
        break;
    }
  }
}

void AnimationPlayer::OnEnable() {
  if (playOnEnable) Play();
}

void AnimationPlayer::Update() {
  if (!playing_ || !clip_) return;
  time_ += unscaledTime ? Time::unscaledDeltaTime : Time::deltaTime;
  if (time_ >= clip_->length) {
    if (clip_->loop && clip_->length > 0) {
      // Keeps the overshoot, so loops do not drift: at 2.1 s a 2 s clip goes on from 0.1 s. The
      // length check keeps zero out of fmod.
      time_ = std::fmod(time_, clip_->length);
    } else {
      // Clamped so that the Sample below still shows the exact last pose.
      time_ = clip_->length;
      playing_ = false;
    }
  }
  Sample(time_);
}

}  // namespace engine
