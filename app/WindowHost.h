#pragma once
// Where frames are drawn and how they are paced. Headless: an offscreen software surface (540 x 960
// unless --window-size says otherwise) and fixed steps driven by the caller. Windowed: a resizable
// window of that size (high-DPI aware, F11 full screen; losing the focus sends the game to the
// background) whose events become input, stepped with each frame's measured interval and paced by
// vsync once its presents prove it real, else held to the display's refresh rate. A window's frames
// are measured: main-thread time and missed refreshes, in play and in menus.
// Either way `--screenshot FILE.png[@FRAME]` saves the frame FRAME (or the last one) as drawn.
// While a replay is watched the window's input does not reach the game; a press leaves for home.
#include <cstdint>
#include <functional>
#include <string>

#include "app/CommandLine.h"
#include "platform/core/FrameStats.h"

struct SDL_Window;

namespace app {

class WindowHost {
 public:
  static constexpr int kDefaultWidth = 540;
  static constexpr int kDefaultHeight = 960;
  static constexpr double kFallbackRefreshRate = 60.0;  // when the display does not say

  explicit WindowHost(const Options& options);
  ~WindowHost();
  WindowHost(const WindowHost&) = delete;
  WindowHost& operator=(const WindowHost&) = delete;

  // Opens the window or the offscreen surface and installs drawing; false with a message when it cannot.
  bool Open();
  // Headless: call after each Engine::Step; saves the screenshot when its frame has come.
  void AfterStep();
  // Windowed: runs frames until the window closes or shouldStop says so; returns the exit code.
  // inPlay tells which frames are play (tiles moving) for the frame statistics.
  int RunWindowed(const std::function<bool()>& shouldStop, const std::function<bool()>& inPlay);
  // The frames measured so far (windowed runs only).
  const engine::FrameStats& frameStats() const { return frameStats_; }
  // Saves the last frame when the screenshot had no frame number; false when saving failed.
  bool Finish();

 private:
  bool PumpEvents();  // false when the window was closed
  void OnWindowEvent(std::uint8_t event);
  void ToggleFullScreen();
  void UpdateDpiScale();
  double RefreshInterval() const;

  const Options& options_;
  SDL_Window* window_ = nullptr;
  bool screenshotTaken_ = false;
  bool screenshotFailed_ = false;
  bool videoStarted_ = false;
  bool minimised_ = false;
  bool focused_ = true;
  bool inBackground_ = false;
  bool fullScreen_ = false;
  int droppedItems_ = 0;  // files and texts of the drop under way
  struct Bounds {
    int x = 0, y = 0, w = 0, h = 0;
  } windowedBounds_;  // where the window was before full screen
  engine::FrameStats frameStats_;
};

}  // namespace app
