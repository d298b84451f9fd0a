#pragma once
// The play scene's loading panel: a dark cover with a progress bar, and an error panel with a
// message, a retry button and a back-to-home button, all driven by a LoadSongFileCtrl.
namespace game {

class LoadSongFileCtrl;

class LoadingPanel {
 public:
  // Above the play scene's own canvases.
  static constexpr int kSortingOrder = 50;

  // Builds the panel into the active scene; its controller starts loading the session's song.
  static LoadSongFileCtrl* Build();
};

}  // namespace game
