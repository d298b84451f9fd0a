#pragma once
// What the game loop asks of the backing-track player. AudioPlayer (gameplay/sound) implements it;
// the loop holds it through this interface, so the loop does not change with the audio engine.

namespace game {

class BackingTrackControl {
 public:
  virtual ~BackingTrackControl() = default;
  virtual bool HasClip() const = 0;
  // Playback position, seconds.
  virtual float CurrentTime() const = 0;
  // Stop, then play from the last Seek position.
  virtual void Play() = 0;
  virtual void Pause() = 0;
  // Ignored without a clip or past the clip's end.
  virtual void Seek(float seekTo) = 0;
  // Speed factor: the lap's (1.0 in the first lap, 1.2, 1.4, ...) times a practice run's (0.5 to 1.0).
  virtual void Scale(float _scale) = 0;
};

}  // namespace game
