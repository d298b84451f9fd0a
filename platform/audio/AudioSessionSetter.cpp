/*
 * Defines the static event that the header declares and raises.
 */
#include "platform/audio/AudioSessionSetter.h"

namespace engine {

Event<> AudioSessionSetter::OnAudioSessionReset;

}  // namespace engine
