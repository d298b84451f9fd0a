#include "app/WindowHost.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <thread>

#include "app/AudioSetup.h"
#include "app/UriListGuard.h"
#include "gameplay/replay/Replays.h"
#include "platform/core/Engine.h"
#include "platform/core/FramePacer.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/input/InputSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/render/TextureCache.h"
#include "platform/ui/FontLibrary.h"
#include "platform/ui/InputField.h"
#include "screens/developer/DevClipboard.h"
#include "session/services/PlaySessionServices.h"

namespace app {
namespace {

std::string KeyName(SDL_Keycode key) {
  std::string name = SDL_GetKeyName(key);
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
  return name;
}

// While a replay is watched its own input plays: the player's would change the run it shows. A
// key (Escape, or any other) or a click leaves it for home.
bool WatchingReplay(const SDL_Event& e) {
  const game::Replays* replays = game::Replays::current;
  if (!replays || !replays->Playing()) return false;
  const bool press = e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_FINGERDOWN || e.type == SDL_KEYDOWN;
  const bool input = press || e.type == SDL_MOUSEBUTTONUP || e.type == SDL_MOUSEMOTION ||
                     e.type == SDL_FINGERUP || e.type == SDL_FINGERMOTION || e.type == SDL_KEYUP ||
                     e.type == SDL_MOUSEWHEEL || e.type == SDL_TEXTINPUT;
  if (press)
    if (game::PlaySessionServices* session = game::PlaySessionServices::current) session->GoHome();
  return input;
}

}  // namespace

WindowHost::WindowHost(const Options& options) : options_(options) {}

WindowHost::~WindowHost() {
  engine::RenderSystem::Uninstall();
  engine::Renderer::Close();
  engine::FontLibrary::Clear();
  if (window_) SDL_DestroyWindow(window_);
  if (videoStarted_) {
    UriListGuard::Uninstall();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
}

bool WindowHost::Open() {
  engine::TextureCache::SetRoot(options_.assetsDir);
  engine::FontLibrary::SetFolder(options_.assetsDir + "/fonts");
  if (options_.headless) {
    // Headless frames are drawn only when a screenshot takes them: rasterising every frame nobody
    // sees doubled the time of a headless run.
    engine::Screen::dpiScale = 1.0f;
    return engine::Renderer::OpenOffscreen(options_.windowWidth, options_.windowHeight);
  }
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // touches arrive once, as touches
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "lanesong: cannot open a window (%s); use --headless\n", SDL_GetError());
    return false;
  }
  videoStarted_ = true;
  UriListGuard::Install();
  window_ = SDL_CreateWindow("Lanesong", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options_.windowWidth,
                             options_.windowHeight, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_ || !engine::Renderer::OpenWindow(window_)) {
    std::fprintf(stderr, "lanesong: cannot open a window (%s); use --headless\n", SDL_GetError());
    return false;
  }
  UpdateDpiScale();
  engine::TextureCache::SetBackgroundRasterizing(true);  // a new size in play must not cost a frame
  SDL_StopTextInput();                                   // on until a text field takes focus
  engine::InputField::textInputSwitch = [](bool on) { on ? SDL_StartTextInput() : SDL_StopTextInput(); };
  game::DevClipboard::systemCopy = [](const std::string& text) {
    return SDL_SetClipboardText(text.c_str()) == 0;
  };
  engine::RenderSystem::Install();
  return true;
}

void WindowHost::UpdateDpiScale() {
  engine::Renderer::UpdateOutputSize();
  int windowW = 0, windowH = 0;
  SDL_GetWindowSize(window_, &windowW, &windowH);
  engine::Screen::dpiScale =
      windowW > 0 ? static_cast<float>(engine::Screen::width) / static_cast<float>(windowW) : 1.0f;
}

void WindowHost::OnWindowEvent(std::uint8_t event) {
  switch (event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESIZED:
      UpdateDpiScale();
      break;
    case SDL_WINDOWEVENT_MINIMIZED:
      minimised_ = true;
      break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
      minimised_ = false;
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      focused_ = false;
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      focused_ = true;
      break;
    default:
      return;
  }
  // Minimised or behind another window, the game is in the background: a run pauses, the record is
  // saved. Told once per change, since a minimise also takes the focus.
  const bool background = minimised_ || !focused_;
  if (background == inBackground_) return;
  inBackground_ = background;
  engine::Engine::SetApplicationPaused(background);
}

void WindowHost::ToggleFullScreen() {
  if (!fullScreen_) {
    SDL_GetWindowPosition(window_, &windowedBounds_.x, &windowedBounds_.y);
    SDL_GetWindowSize(window_, &windowedBounds_.w, &windowedBounds_.h);
    // The window is first made to cover its display by itself: full screen alone is a request to
    // the window manager, and without one (a bare X server) the window kept its size while the
    // game drew for the whole screen, into a 540-pixel strip of it.
    SDL_Rect display{};
    if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window_), &display) == 0) {
      SDL_SetWindowBordered(window_, SDL_FALSE);
      SDL_SetWindowPosition(window_, display.x, display.y);
      SDL_SetWindowSize(window_, display.w, display.h);
    }
    SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
  } else {
    SDL_SetWindowFullscreen(window_, 0);
    SDL_SetWindowBordered(window_, SDL_TRUE);
    SDL_SetWindowSize(window_, windowedBounds_.w, windowedBounds_.h);
    SDL_SetWindowPosition(window_, windowedBounds_.x, windowedBounds_.y);
  }
  fullScreen_ = !fullScreen_;
  UpdateDpiScale();  // without a window manager no size event may follow
}

void WindowHost::AfterStep() {
  if (options_.screenshotFile.empty() || screenshotTaken_ || !options_.screenshotFrame) return;
  if (engine::Time::frameCount < *options_.screenshotFrame) return;
  screenshotTaken_ = true;
  if (!engine::RenderSystem::Installed()) engine::RenderSystem::DrawFrame();
  screenshotFailed_ = !engine::Renderer::SaveScreenshot(options_.screenshotFile);
}

bool WindowHost::Finish() {
  if (!options_.screenshotFile.empty() && !screenshotTaken_) {
    screenshotTaken_ = true;
    engine::RenderSystem::DrawFrame();  // a window's back buffer is gone after presenting: draw it again
    screenshotFailed_ = !engine::Renderer::SaveScreenshot(options_.screenshotFile);
  }
  return !screenshotFailed_;
}

bool WindowHost::PumpEvents() {
  const float dpi = engine::Screen::dpiScale;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (WatchingReplay(e)) continue;
    switch (e.type) {
      case SDL_QUIT:
        return false;
      case SDL_WINDOWEVENT:
        OnWindowEvent(e.window.event);
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        const bool down = e.type == SDL_MOUSEBUTTONDOWN;
        const engine::Vector2 p{e.button.x * dpi, e.button.y * dpi};
        if (e.button.button == SDL_BUTTON_LEFT) {
          if (down)
            engine::InputSystem::PointerDown(0, p);
          else
            engine::InputSystem::PointerUp(0, p);
        } else if (e.button.button == SDL_BUTTON_X1) {
          engine::InputSystem::Key("escape", down);  // the mouse's back button is the back key
        }
        break;
      }
      case SDL_MOUSEMOTION:
        if (e.motion.state & SDL_BUTTON_LMASK)
          engine::InputSystem::PointerMove(0, {e.motion.x * dpi, e.motion.y * dpi});
        break;
      case SDL_MOUSEWHEEL: {
        int x = 0, y = 0;
        SDL_GetMouseState(&x, &y);
        engine::InputSystem::Scroll({x * dpi, y * dpi}, {e.wheel.preciseX, e.wheel.preciseY});
        break;
      }
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        // Touch ids are large numbers; the pointer id keeps them apart from the mouse (0).
        const int id = 1 + static_cast<int>(e.tfinger.fingerId % 1000);
        const engine::Vector2 p{e.tfinger.x * engine::Screen::width, e.tfinger.y * engine::Screen::height};
        if (e.type == SDL_FINGERDOWN)
          engine::InputSystem::PointerDown(id, p);
        else if (e.type == SDL_FINGERUP)
          engine::InputSystem::PointerUp(id, p);
        else
          engine::InputSystem::PointerMove(id, p);
        break;
      }
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        const bool down = e.type == SDL_KEYDOWN;
        const std::string name = KeyName(e.key.keysym.sym);
        // A held Backspace keeps deleting while typing; other repeats are not new presses.
        if (e.key.repeat && !(name == "backspace" && engine::InputSystem::HasTextReceiver())) break;
        if (down && e.key.keysym.sym == SDLK_F11) {
          ToggleFullScreen();
          break;
        }
        engine::InputSystem::Key(name, down);
        break;
      }
      case SDL_TEXTINPUT:
        engine::InputSystem::Text(e.text.text);
        break;
      // One drop is a batch: SDL_DROPBEGIN, a file or a text for each item, SDL_DROPCOMPLETE.
      case SDL_DROPBEGIN:
        droppedItems_ = 0;
        break;
      case SDL_DROPFILE:
        ++droppedItems_;
        if (e.drop.file) engine::InputSystem::DropFile(e.drop.file);
        SDL_free(e.drop.file);
        break;
      case SDL_DROPTEXT:
        // Dragged text, an editor's selection say: it names no file, even when it reads like a path.
        ++droppedItems_;
        engine::Log::Warning("Drop: dropped text is not a file to import: \"" +
                             std::string(e.drop.file ? e.drop.file : "").substr(0, 80) + "\"");
        SDL_free(e.drop.file);
        break;
      case SDL_DROPCOMPLETE:
        if (droppedItems_ == 0)
          engine::Log::Warning("Drop: nothing to import: the drop held no file of this computer");
        break;
      default:
        break;
    }
  }
  return true;
}

double WindowHost::RefreshInterval() const {
  SDL_DisplayMode mode{};
  const int display = SDL_GetWindowDisplayIndex(window_);
  const bool known = display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0;
  return 1.0 / (known ? mode.refresh_rate : kFallbackRefreshRate);
}

int WindowHost::RunWindowed(const std::function<bool()>& shouldStop, const std::function<bool()>& inPlay) {
  const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  const auto seconds = [frequency](Uint64 from, Uint64 to) {
    return static_cast<double>(to - from) / frequency;
  };
  const Uint64 origin = SDL_GetPerformanceCounter();
  engine::FramePacer pacer(RefreshInterval(), engine::Renderer::hasVsync());
  frameStats_.SetRefreshInterval(pacer.refreshInterval());
  Uint64 last = origin;
  Uint64 lastPresent = 0;
  while (!shouldStop()) {
    const Uint64 start = SDL_GetPerformanceCounter();
    if (!PumpEvents()) break;
    const Uint64 now = SDL_GetPerformanceCounter();
    // Paced by the sound device's clock while one is open, so the tiles stay with the music.
    const double dt = LiveFrameInterval(seconds(last, now));
    last = now;
    engine::Engine::Step(dt);
    AfterStep();
    const bool play = inPlay();  // after the step: the frame that starts the tiles counts as play
    const Uint64 beforePresent = SDL_GetPerformanceCounter();
    engine::Renderer::Present();
    const Uint64 presented = SDL_GetPerformanceCounter();
    // A real vsync blocks in Present until the refresh: that wait is not the main thread's work.
    const double work = seconds(start, pacer.PacesItself() ? presented : beforePresent);
    if (engine::Time::time >= options_.frameStatsFrom)
      frameStats_.Record(play ? engine::FrameKind::Play : engine::FrameKind::Menus, work,
                         lastPresent ? seconds(lastPresent, presented) : 0.0);
    lastPresent = presented;
    const double wait = pacer.AfterPresent(seconds(origin, presented));
    if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
  }
  return 0;
}

}  // namespace app
