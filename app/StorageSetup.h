#pragma once
// Points the engine's storage at the folders the command line names and opens the settings store;
// at exit, saves it.
#include "app/CommandLine.h"

namespace app {

// Data folder (--data-dir), resources folder (--assets), build settings (--config), the random
// seed (--seed), the settings store in the data folder with the --set presets applied. False,
// with one line on stderr, when the data folder cannot be created.
bool OpenStorage(const Options& options);
// Saves the settings store, as the app does when it quits.
void CloseStorage();

}  // namespace app
