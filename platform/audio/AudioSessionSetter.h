#pragma once
// The platform's notice that it reset the audio session, which drops every loaded clip on the
// platforms that have one. Desktops never raise it; tests raise it by hand.
#include "platform/core/Event.h"

namespace engine {

class AudioSessionSetter {
 public:
  static Event<> OnAudioSessionReset;
  static void RaiseAudioSessionReset() { OnAudioSessionReset.Invoke(); }
};

}  // namespace engine
