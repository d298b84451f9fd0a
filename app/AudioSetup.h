#pragma once
// The game's sound output: offline rendering when headless (exactly each frame's samples), the SDL
// device otherwise (`--audio-buffer N` frames asked for), and `--record-audio FILE.wav` in both.
// Also gives a `--play-file` run its sound players and its `--backing-track`.
#include "app/CommandLine.h"

namespace app {

// Opens the audio engine; a window without a sound device plays silently, rendering offline so a
// recording still works. False (with a message) when the recording cannot be started.
bool OpenAudio(const Options& options);
// Finishes the recording and closes the engine; false when the recording could not be written.
bool CloseAudio();
// The interval to step a live frame with: the device's clock while a device is open (so the tiles
// stay with the music), the measured one otherwise.
double LiveFrameInterval(double measuredSeconds);

}  // namespace app
