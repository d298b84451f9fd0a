#pragma once
// Builds the import status (ImportStatus) on a canvas of its own that survives scene loads: a dark
// card near the bottom of the screen, above the menu's bottom bar, with the message, the progress
// bar, "Play" and "Tap to close". A new song's "Play" closes any popup and starts a run.
namespace game {

class ImportStatus;

class ImportStatusLayout {
 public:
  static ImportStatus* Build();
};

}  // namespace game
