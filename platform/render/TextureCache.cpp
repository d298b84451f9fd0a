#include "platform/render/TextureCache.h"

#include <SDL.h>
#include <SDL_image.h>
#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"

namespace engine {
namespace {

constexpr int kSizeStep = 4;
constexpr std::size_t kSizesPerPicture = 8;
// A new size of a picture already on screen is made off the main thread, one size per picture at a
// time: a growing hold bar asked for a new height on every frame, 0.5 ms of rasterising each, 987
// times in 20 s of play. Until it is there the nearest size made so far stands in, scaled. A size
// within 10 % of its stand-in is made only once it has been asked for on 3 frames in a row, so a
// short scale animation does not push the picture's steady sizes out of the cache.
constexpr std::int64_t kSteadyFrames = 3;
constexpr double kCloseEnough = 0.1;  // sum of the two sides' log ratios
constexpr std::size_t kWantedPerPicture = 4;
constexpr std::size_t kQueueRoom = 32;  // pictures waiting for the rasteriser; more wait for a later frame

// A picture not drawn since the screen changed goes once it has not been drawn for this long, so
// going back to the screen just left (home, a song, home) makes nothing again.
constexpr double kReuseSeconds = 5.0;
constexpr double kSweepSeconds = 1.0;  // how often the renderer's frames look for textures to release

// When a texture was last handed out: the real time and the screen (scene load) it was in.
struct LastUse {
  double time = 0.0;
  std::uint64_t screen = 0;
};

// One size made. The texture lives in place, so making a size in play allocates no object.
struct SizedTexture {
  int width = 0, height = 0;
  std::optional<Texture> texture;
  LastUse use;
};

// A size asked for but not made yet.
struct Wanted {
  int width = 0, height = 0;
  std::int64_t firstFrame = 0, lastFrame = -2;
};

struct Entry {
  bool missing = false;
  RsvgHandle* svg = nullptr;        // parsed once, rasterised per size
  std::shared_ptr<Texture> bitmap;  // PNG
  LastUse bitmapUse;
  std::array<SizedTexture, kSizesPerPicture> sizes;  // the least recently used one makes room
  std::array<Wanted, kWantedPerPicture> wanted;
  bool inFlight = false;  // a size of it is with the background thread

  bool HasSizes() const {
    return std::any_of(sizes.begin(), sizes.end(),
                       [](const SizedTexture& s) { return s.texture.has_value(); });
  }
};

// Straight-alpha ARGB pixels of one rasterised size.
struct Pixels {
  cairo_surface_t* surface = nullptr;
  bool opaque = true;
  bool failed = false;
  char error[160] = {};
};

struct Job {
  Entry* entry;
  RsvgHandle* svg;  // a reference of its own while the job lives
  int width, height;
  Pixels pixels;
};

// One thread that rasterises new sizes of pictures already in use. Jobs and results live in
// vectors reserved once, so queueing and collecting allocate nothing.
class BackgroundRasterizer {
 public:
  BackgroundRasterizer() {
    queue_.reserve(kQueueRoom);
    done_.reserve(kQueueRoom);
    collected_.reserve(kQueueRoom);
  }
  ~BackgroundRasterizer() { Stop(); }

  bool Queue(Entry* entry, int w, int h) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (queue_.size() + done_.size() + busy_ >= kQueueRoom) return false;
    if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
    g_object_ref(entry->svg);
    queue_.push_back({entry, entry->svg, w, h, {}});
    wake_.notify_one();
    return true;
  }
  // The jobs finished since the last call; valid until the next call.
  std::vector<Job>& Collect() {
    collected_.clear();
    if (!hasDone_.load(std::memory_order_acquire)) return collected_;
    std::lock_guard<std::mutex> lock(mutex_);
    collected_.swap(done_);
    hasDone_.store(false, std::memory_order_release);
    return collected_;
  }
  // Waits until every queued job is done.
  void WaitIdle() {
    std::unique_lock<std::mutex> lock(mutex_);
    idle_.wait(lock, [this] { return busy_ == 0 && queue_.empty(); });
  }
  // Waits for the job in hand and drops every other one (the pictures are being forgotten).
  void Drain() {
    std::unique_lock<std::mutex> lock(mutex_);
    idle_.wait(lock, [this] { return busy_ == 0; });
    for (Job& job : queue_) g_object_unref(job.svg);
    for (Job& job : done_) Release(job);
    queue_.clear();
    done_.clear();
    hasDone_.store(false, std::memory_order_release);
  }
  static void Release(Job& job) {
    if (job.pixels.surface) cairo_surface_destroy(job.pixels.surface);
    job.pixels.surface = nullptr;
    g_object_unref(job.svg);
  }

 private:
  void Stop() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
      wake_.notify_one();
    }
    if (thread_.joinable()) thread_.join();
    Drain();
  }
  void Run();

  std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::vector<Job> queue_, done_, collected_;
  std::atomic<bool> hasDone_{false};
  int busy_ = 0;
  bool stop_ = false;
  std::thread thread_;
};

struct CacheState {
  std::string root = "assets";
  std::unordered_map<std::string, Entry> entries;
  std::unordered_map<std::string, std::string> files;  // pictures outside the root, by name
  bool background = false;   // new sizes of pictures in use made off the main thread
  std::uint64_t screen = 1;  // counts scene loads
  double lastSweep = 0.0;
  bool releasing = false;  // the last look released a picture: look again next frame
  std::int64_t madeOnMainThread = 0;
  Subscription sceneLoaded;
  BackgroundRasterizer rasterizer;  // last member: it stops before the entries go
};

CacheState& S() {
  static CacheState state;
  return state;
}

std::string Resolve(const std::string& source, bool& isSvg) {
  namespace fs = std::filesystem;
  if (const auto file = S().files.find(source); file != S().files.end()) {
    isSvg = false;
    std::error_code ec;
    return fs::is_regular_file(file->second, ec) ? file->second : std::string();
  }
  if (source.empty() || source.find("..") != std::string::npos || source.front() == '/') return {};
  const fs::path base = fs::path(S().root) / source;
  for (const char* ext : {".svg", ".png", ".jpg"}) {
    fs::path p = base;
    p += ext;
    if (fs::is_regular_file(p)) {
      isSvg = std::string(ext) == ".svg";
      return p.string();
    }
  }
  if (fs::is_regular_file(base)) {
    isSvg = base.extension() == ".svg";
    return base.string();
  }
  return {};
}

void Forget(Entry& e) {
  if (e.svg) g_object_unref(e.svg);
  e.svg = nullptr;
}

// Safe on any thread for a handle no other thread is drawing.
Pixels RasterPixels(RsvgHandle* svg, int w, int h) {
  Pixels out;
  out.surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_t* cr = cairo_create(out.surface);
  RsvgRectangle viewport{0, 0, static_cast<double>(w), static_cast<double>(h)};
  GError* error = nullptr;
  rsvg_handle_render_document(svg, cr, &viewport, &error);
  if (error) {
    out.failed = true;
    std::snprintf(out.error, sizeof out.error, "%s", error->message);
    g_error_free(error);
  }
  cairo_destroy(cr);
  cairo_surface_flush(out.surface);
  // Cairo keeps premultiplied alpha; SDL blends straight alpha.
  unsigned char* data = cairo_image_surface_get_data(out.surface);
  const int stride = cairo_image_surface_get_stride(out.surface);
  for (int y = 0; y < h; ++y) {
    auto* px = reinterpret_cast<std::uint32_t*>(data + y * stride);
    for (int x = 0; x < w; ++x) {
      const std::uint32_t p = px[x];
      const std::uint32_t a = p >> 24;
      if (a != 255) out.opaque = false;
      if (a == 0 || a == 255) continue;
      auto un = [a](std::uint32_t c) { return std::min<std::uint32_t>(255, (c * 255 + a / 2) / a); };
      px[x] = (a << 24) | (un((p >> 16) & 0xFF) << 16) | (un((p >> 8) & 0xFF) << 8) | un(p & 0xFF);
    }
  }
  return out;
}

// Main thread: the renderer's texture of the pixels, which it then frees; null when the renderer
// cannot make one (logged).
SDL_Texture* Upload(Pixels& pixels, int w, int h) {
  if (pixels.failed) Log::Error(std::string("Cannot draw SVG: ") + pixels.error);
  SDL_Texture* texture = nullptr;
  if (SDL_Renderer* renderer = Renderer::sdl()) {
    texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
    if (texture && SDL_UpdateTexture(texture, nullptr, cairo_image_surface_get_data(pixels.surface),
                                     cairo_image_surface_get_stride(pixels.surface)) != 0) {
      SDL_DestroyTexture(texture);
      texture = nullptr;
    }
    if (texture)
      SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    else
      Log::Error(std::string("Cannot create texture: ") + SDL_GetError());
  }
  cairo_surface_destroy(pixels.surface);
  pixels.surface = nullptr;
  return texture;
}

void BackgroundRasterizer::Run() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
    if (stop_) return;
    Job job = queue_.front();
    queue_.erase(queue_.begin());
    ++busy_;
    lock.unlock();
    job.pixels = RasterPixels(job.svg, job.width, job.height);
    lock.lock();
    --busy_;
    done_.push_back(job);
    hasDone_.store(true, std::memory_order_release);
    idle_.notify_all();
  }
}

LastUse Now() {
  return {Time::unscaledTime, S().screen};
}

// Puts the uploaded pixels in an empty slot, else in the least recently used one.
Texture* Keep(Entry& e, int w, int h, SDL_Texture* sdlTexture, bool opaque) {
  SizedTexture* slot = &e.sizes[0];
  for (SizedTexture& s : e.sizes) {
    if (!s.texture) {
      slot = &s;
      break;
    }
    if (s.use.time < slot->use.time) slot = &s;
  }
  slot->texture.reset();
  slot->width = w;
  slot->height = h;
  slot->use = Now();
  Texture& texture = slot->texture.emplace(sdlTexture, w, h);
  texture.SetOpaque(opaque);
  return &texture;
}

// The size drawn so far that is closest in both directions, to stand in for one not made yet.
Texture* Nearest(Entry& e, int w, int h, double& bestDistance) {
  Texture* best = nullptr;
  for (SizedTexture& s : e.sizes) {
    if (!s.texture) continue;
    const double d = std::abs(std::log(static_cast<double>(s.width) / w)) +
                     std::abs(std::log(static_cast<double>(s.height) / h));
    if (!best || d < bestDistance) {
      best = &*s.texture;
      bestDistance = d;
    }
  }
  return best;
}

// Not handed out on this screen, nor within the reuse window.
bool Unused(const LastUse& use, const LastUse& now) {
  return use.screen != now.screen && now.time - use.time > kReuseSeconds;
}

// An added file's picture is released only while the file is there to read it again.
bool CanReadAgain(const std::string& source) {
  const auto file = S().files.find(source);
  std::error_code ec;
  return file == S().files.end() || std::filesystem::is_regular_file(file->second, ec);
}

// Frees the textures no screen has drawn lately, of at most `atMost` pictures, and forgets pictures
// left with none (a background job still holds its entry, and a missing picture stays known so its
// error is logged once). Returns the number of pictures it released textures of.
std::size_t ReleaseUnused(std::size_t atMost) {
  const LastUse now = Now();
  S().lastSweep = now.time;
  std::size_t released = 0;
  for (auto it = S().entries.begin(); it != S().entries.end() && released < atMost;) {
    Entry& e = it->second;
    bool any = false;
    for (SizedTexture& s : e.sizes)
      if (s.texture && Unused(s.use, now)) {
        s.texture.reset();
        any = true;
      }
    if (e.bitmap && Unused(e.bitmapUse, now) && CanReadAgain(it->first)) {
      e.bitmap.reset();
      any = true;
    }
    released += any;
    if (any && !e.missing && !e.inFlight && !e.bitmap && !e.HasSizes()) {
      Forget(e);
      it = S().entries.erase(it);
    } else {
      ++it;
    }
  }
  return released;
}

// A scene load is a new screen (after the old one's last frame was drawn). What the screen just
// left had made counts as last shown now, so the reuse window starts at the change.
void OnSceneLoaded() {
  const std::uint64_t left = S().screen++;
  for (auto& [name, e] : S().entries) {
    for (SizedTexture& s : e.sizes)
      if (s.use.screen == left) s.use.time = Time::unscaledTime;
    if (e.bitmapUse.screen == left) e.bitmapUse.time = Time::unscaledTime;
  }
  ReleaseUnused(SIZE_MAX);  // a frame of loading: all at once
}

// Counts a frame on which w x h was asked for; true when it has been asked for long enough to make.
bool AskedSteadily(Entry& e, int w, int h) {
  const std::int64_t frame = Time::frameCount;
  Wanted* slot = nullptr;
  for (Wanted& want : e.wanted)
    if (want.width == w && want.height == h) slot = &want;
  if (!slot) {
    slot = &e.wanted[0];
    for (Wanted& want : e.wanted)
      if (want.lastFrame < slot->lastFrame) slot = &want;
    *slot = {w, h, frame, frame};
  } else if (slot->lastFrame < frame - 1) {
    slot->firstFrame = frame;  // not asked for in between: start counting again
  }
  slot->lastFrame = frame;
  return frame - slot->firstFrame + 1 >= kSteadyFrames;
}

void ForgetWanted(Entry& e, int w, int h) {
  for (Wanted& want : e.wanted)
    if (want.width == w && want.height == h) want = {};
}

void WatchScreens() {
  if (!S().sceneLoaded.Active())
    S().sceneLoaded = SceneManager::sceneLoaded.Subscribe([](const std::string&) { OnSceneLoaded(); });
}

// A picture made in a frame: counted, and logged at debug level to find the frame it cost.
void CountMadeOnMainThread(const std::string& source, int w, int h, std::uint64_t started) {
  ++S().madeOnMainThread;
  const double ms = static_cast<double>(SDL_GetPerformanceCounter() - started) * 1000.0 /
                    static_cast<double>(SDL_GetPerformanceFrequency());
  char line[80];
  std::snprintf(line, sizeof line, " %d x %d, %.2f ms, at %.2f s", w, h, ms, Time::time);
  Log::Debug("Picture made on the main thread: " + source + line);
}

Entry& Load(const std::string& source) {
  auto& entries = S().entries;
  if (auto it = entries.find(source); it != entries.end()) return it->second;
  WatchScreens();
  Entry& e = entries[source];
  bool isSvg = false;
  const std::string path = Resolve(source, isSvg);
  if (path.empty()) {
    Log::Error("Picture not found: " + source);
    e.missing = true;
    return e;
  }
  if (isSvg) {
    GError* error = nullptr;
    e.svg = rsvg_handle_new_from_file(path.c_str(), &error);
    if (!e.svg) {
      Log::Error("Cannot read SVG " + path + ": " + (error ? error->message : "unknown error"));
      if (error) g_error_free(error);
      e.missing = true;
    }
  } else {
    const std::uint64_t started = SDL_GetPerformanceCounter();
    SDL_Surface* surface = IMG_Load(path.c_str());
    e.bitmap = Texture::FromSurface(surface);
    if (surface) SDL_FreeSurface(surface);
    if (e.bitmap) {
      CountMadeOnMainThread(source, e.bitmap->width(), e.bitmap->height(), started);
    } else {
      Log::Error("Cannot read picture " + path);
      e.missing = true;
    }
  }
  return e;
}

int RoundUp(int v) {
  return std::max(kSizeStep, (v + kSizeStep - 1) / kSizeStep * kSizeStep);
}

}  // namespace

void TextureCache::SetRoot(std::string folder) {
  Clear();
  S().files.clear();
  S().root = std::move(folder);
}

const std::string& TextureCache::root() {
  return S().root;
}

Texture* TextureCache::Get(const std::string& source, int pixelWidth, int pixelHeight) {
  Entry& e = Load(source);
  if (e.missing) return nullptr;
  if (e.bitmap) {
    e.bitmapUse = Now();
    return e.bitmap.get();
  }
  const int w = RoundUp(pixelWidth), h = RoundUp(pixelHeight);
  for (SizedTexture& s : e.sizes)
    if (s.texture && s.width == w && s.height == h) {
      s.use = Now();
      return &*s.texture;
    }
  double distance = 0;
  if (Texture* standIn = S().background ? Nearest(e, w, h, distance) : nullptr) {
    const bool steady = AskedSteadily(e, w, h);
    if (!e.inFlight && (steady || distance > kCloseEnough)) e.inFlight = S().rasterizer.Queue(&e, w, h);
    return standIn;
  }
  // The first size of a picture is made at once: it is loading, and nothing could stand in.
  const std::uint64_t started = SDL_GetPerformanceCounter();
  Pixels pixels = RasterPixels(e.svg, w, h);
  const bool opaque = pixels.opaque;
  SDL_Texture* texture = Upload(pixels, w, h);
  CountMadeOnMainThread(source, w, h, started);
  return texture ? Keep(e, w, h, texture, opaque) : nullptr;
}

void TextureCache::TakeFinishedPictures() {
  for (Job& job : S().rasterizer.Collect()) {
    Entry& e = *job.entry;
    e.inFlight = false;
    ForgetWanted(e, job.width, job.height);
    const bool opaque = job.pixels.opaque;
    if (SDL_Texture* texture = Upload(job.pixels, job.width, job.height))
      Keep(e, job.width, job.height, texture, opaque);
    BackgroundRasterizer::Release(job);
  }
  // One picture a frame while there are some to release: a screen's worth at once (a hundred
  // textures) could cost a frame of play, which may have started within the reuse window.
  const double sinceSweep = Time::unscaledTime - S().lastSweep;
  if (S().releasing || sinceSweep >= kSweepSeconds || sinceSweep < 0)  // below 0: the clock started again
    S().releasing = ReleaseUnused(1) > 0;
}

void TextureCache::AddFile(const std::string& name, std::string path, std::shared_ptr<Texture> decoded) {
  S().files[name] = std::move(path);
  auto& entries = S().entries;
  // A name asked for before it was added was missing: it is looked for again.
  if (auto it = entries.find(name); it != entries.end() && it->second.missing) entries.erase(it);
  if (!decoded || entries.contains(name)) return;  // already read
  WatchScreens();
  Entry& e = entries[name];
  e.bitmap = std::move(decoded);
  e.bitmapUse = Now();
}

bool TextureCache::Exists(const std::string& source) {
  bool isSvg = false;
  return !Resolve(source, isSvg).empty();
}

void TextureCache::SetBackgroundRasterizing(bool enabled) {
  S().background = enabled;
}

void TextureCache::WaitForBackgroundRasterizing() {
  S().rasterizer.WaitIdle();
}

void TextureCache::Clear() {
  S().rasterizer.Drain();
  for (auto& [name, e] : S().entries) Forget(e);
  S().entries.clear();
}

int TextureCache::TextureCount() {
  int n = 0;
  for (auto& [name, e] : S().entries)
    n += static_cast<int>(std::count_if(e.sizes.begin(), e.sizes.end(),
                                        [](const SizedTexture& s) { return s.texture.has_value(); })) +
         (e.bitmap ? 1 : 0);
  return n;
}

std::int64_t TextureCache::SizesMadeOnMainThread() {
  return S().madeOnMainThread;
}

}  // namespace engine
