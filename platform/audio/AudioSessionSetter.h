#pragma once
// The platform's audio-session hooks. Desktops have no audio session to set up, so the four hooks
// do nothing here; the session services still call SetAudioSessionPlayback as they start, so a
// platform that has one plugs in at that point. OnAudioSessionReset is the platform's notice that
// it reset the session, which drops every loaded clip on the platforms that have one; desktops
// never raise it, tests raise it by hand.
#include "platform/core/Event.h"

namespace engine {

class AudioSessionSetter {
 public:
  static Event<> OnAudioSessionReset;
  static void RaiseAudioSessionReset() { OnAudioSessionReset.Invoke(); }

  static void SetAudioSessionPlayback() {}
  static void ResetAudioSessionPlayback() {}
  static void OnAudioSessionInterruptionStart() {}
  static void OnAudioSessionInterruptionEnd() {}
};

}  // namespace engine
