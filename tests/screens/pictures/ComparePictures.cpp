// compare-pictures REFERENCE.png SHOT.png: exit 0 when the shot matches the reference within the
// tolerance, 1 with the reason when not, 2 when a file cannot be read. Pixels count as different when
// a channel is more than kChannelTolerance apart (font rasterising and blending may move a few
// levels); the pictures match while at most kDifferentShare of their pixels differ.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

constexpr int kChannelTolerance = 40;
constexpr double kDifferentShare = 0.0005;  // a twentieth of a percent: a changed label is several times more

using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

Surface Load(const char* path) {
  Surface loaded(IMG_Load(path), SDL_FreeSurface);
  if (!loaded) return {nullptr, SDL_FreeSurface};
  return Surface(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: compare-pictures REFERENCE.png SHOT.png\n");
    return 2;
  }
  const Surface reference = Load(argv[1]);
  const Surface shot = Load(argv[2]);
  if (!reference || !shot) {
    std::fprintf(stderr, "compare-pictures: cannot read %s: %s\n", reference ? argv[2] : argv[1],
                 IMG_GetError());
    return 2;
  }
  if (reference->w != shot->w || reference->h != shot->h) {
    std::printf("%s: %dx%d, the reference is %dx%d\n", argv[2], shot->w, shot->h, reference->w, reference->h);
    return 1;
  }
  long different = 0;
  for (int y = 0; y < shot->h; ++y) {
    const auto* a = static_cast<const Uint8*>(reference->pixels) + y * reference->pitch;
    const auto* b = static_cast<const Uint8*>(shot->pixels) + y * shot->pitch;
    for (int x = 0; x < shot->w * 4; x += 4)
      for (int c = 0; c < 4; ++c)
        if (std::abs(a[x + c] - b[x + c]) > kChannelTolerance) {
          ++different;
          break;
        }
  }
  const double share = static_cast<double>(different) / (static_cast<double>(shot->w) * shot->h);
  std::printf("%s: %.3f%% of the pixels differ from the reference\n", argv[2], share * 100.0);
  return share <= kDifferentShare ? 0 : 1;
}
