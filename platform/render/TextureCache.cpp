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
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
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

struct SizedTexture {
  int width, height;
  std::shared_ptr<Texture> texture;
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
  std::vector<SizedTexture> sizes;  // most recent last
  std::array<Wanted, kWantedPerPicture> wanted;
  bool inFlight = false;  // a size of it is with the background thread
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
  bool background = false;          // new sizes of pictures in use made off the main thread
  BackgroundRasterizer rasterizer;  // last member: it stops before the entries go
};

CacheState& S() {
  static CacheState state;
  return state;
}

std::string Resolve(const std::string& source, bool& isSvg) {
  namespace fs = std::filesystem;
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

// Main thread: the renderer's texture of the pixels, which it then frees.
std::shared_ptr<Texture> Upload(Pixels& pixels, int w, int h) {
  if (pixels.failed) Log::Error(std::string("Cannot draw SVG: ") + pixels.error);
  unsigned char* data = cairo_image_surface_get_data(pixels.surface);
  const int stride = cairo_image_surface_get_stride(pixels.surface);
  SDL_Surface* sdlSurface =
      SDL_CreateRGBSurfaceWithFormatFrom(data, w, h, 32, stride, SDL_PIXELFORMAT_ARGB8888);
  auto texture = Texture::FromSurface(sdlSurface);
  if (texture) texture->SetOpaque(pixels.opaque);
  if (sdlSurface) SDL_FreeSurface(sdlSurface);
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

void Keep(Entry& e, int w, int h, std::shared_ptr<Texture> texture) {
  if (e.sizes.size() >= kSizesPerPicture) e.sizes.erase(e.sizes.begin());
  e.sizes.push_back({w, h, std::move(texture)});
}

// The size drawn so far that is closest in both directions, to stand in for one not made yet.
Texture* Nearest(const Entry& e, int w, int h, double& bestDistance) {
  Texture* best = nullptr;
  for (const SizedTexture& s : e.sizes) {
    const double d = std::abs(std::log(static_cast<double>(s.width) / w)) +
                     std::abs(std::log(static_cast<double>(s.height) / h));
    if (!best || d < bestDistance) {
      best = s.texture.get();
      bestDistance = d;
    }
  }
  return best;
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

Entry& Load(const std::string& source) {
  auto& entries = S().entries;
  if (auto it = entries.find(source); it != entries.end()) return it->second;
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
    SDL_Surface* surface = IMG_Load(path.c_str());
    e.bitmap = Texture::FromSurface(surface);
    if (surface) SDL_FreeSurface(surface);
    if (!e.bitmap) {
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
  S().root = std::move(folder);
}

const std::string& TextureCache::root() {
  return S().root;
}

Texture* TextureCache::Get(const std::string& source, int pixelWidth, int pixelHeight) {
  Entry& e = Load(source);
  if (e.missing) return nullptr;
  if (e.bitmap) return e.bitmap.get();
  const int w = RoundUp(pixelWidth), h = RoundUp(pixelHeight);
  for (std::size_t i = 0; i < e.sizes.size(); ++i)
    if (e.sizes[i].width == w && e.sizes[i].height == h) return e.sizes[i].texture.get();
  if (!e.sizes.empty() && S().background) {
    double distance = 0;
    Texture* standIn = Nearest(e, w, h, distance);
    const bool steady = AskedSteadily(e, w, h);
    if (!e.inFlight && (steady || distance > kCloseEnough)) e.inFlight = S().rasterizer.Queue(&e, w, h);
    return standIn;
  }
  // The first size of a picture is made at once: it is loading, and nothing could stand in.
  Pixels pixels = RasterPixels(e.svg, w, h);
  auto texture = Upload(pixels, w, h);
  if (!texture) return nullptr;
  Keep(e, w, h, texture);
  return texture.get();
}

void TextureCache::TakeFinishedPictures() {
  for (Job& job : S().rasterizer.Collect()) {
    Entry& e = *job.entry;
    e.inFlight = false;
    ForgetWanted(e, job.width, job.height);
    if (auto texture = Upload(job.pixels, job.width, job.height)) Keep(e, job.width, job.height, texture);
    BackgroundRasterizer::Release(job);
  }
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
  for (auto& [name, e] : S().entries) n += static_cast<int>(e.sizes.size()) + (e.bitmap ? 1 : 0);
  return n;
}

}  // namespace engine
