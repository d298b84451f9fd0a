#pragma once

// A picture the game drew, held against a reference picture kept in tests/: pixel by pixel, each
// channel within a tolerance (anti-aliased edges move by a level or two between compilers and
// optimisation levels). On a mismatch a difference picture is written next to the picture: the
// reference dimmed to a quarter, each differing pixel in full red.
//
// LANESONG_UPDATE_PICTURES=1 in the environment writes the picture as the new reference instead:
// for a change of look made on purpose, looked at before it is committed.

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace testsupport {

struct PictureComparison {
  bool matches = false;
  std::string message;  // why it does not match, naming the files
};

inline constexpr int kPictureTolerance = 8;  // of 255, per channel

namespace picture_detail {

using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

inline Surface LoadRgba(const std::filesystem::path& path) {
  Surface loaded(IMG_Load(path.c_str()), SDL_FreeSurface);
  if (!loaded) return Surface(nullptr, SDL_FreeSurface);
  return Surface(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface);
}

inline Uint8* Pixel(SDL_Surface& s, int x, int y) {
  return static_cast<Uint8*>(s.pixels) + y * s.pitch + x * 4;
}

}  // namespace picture_detail

// The difference picture of `picture`: beside it, named NAME.diff.png.
inline std::filesystem::path DifferencePicturePath(const std::filesystem::path& picture) {
  std::filesystem::path diff = picture;
  return diff.replace_extension(".diff.png");
}

inline PictureComparison ComparePictures(const std::filesystem::path& picture,
                                         const std::filesystem::path& reference,
                                         int tolerance = kPictureTolerance) {
  using picture_detail::Pixel;
  const char* update = std::getenv("LANESONG_UPDATE_PICTURES");
  if (update && std::string(update) == "1") {
    std::error_code error;
    std::filesystem::copy_file(picture, reference, std::filesystem::copy_options::overwrite_existing, error);
    if (error) return {false, "cannot write the reference " + reference.string() + ": " + error.message()};
    return {true, "reference " + reference.string() + " written from " + picture.string()};
  }
  const auto actual = picture_detail::LoadRgba(picture);
  if (!actual) return {false, "cannot read the picture " + picture.string() + ": " + IMG_GetError()};
  const auto expected = picture_detail::LoadRgba(reference);
  if (!expected)
    return {false, "cannot read the reference " + reference.string() +
                       " (LANESONG_UPDATE_PICTURES=1 writes it from the picture): " + IMG_GetError()};
  if (actual->w != expected->w || actual->h != expected->h)
    return {false, picture.string() + " is " + std::to_string(actual->w) + "x" + std::to_string(actual->h) +
                       ", the reference " + reference.string() + " " + std::to_string(expected->w) + "x" +
                       std::to_string(expected->h)};

  picture_detail::Surface diff(
      SDL_CreateRGBSurfaceWithFormat(0, actual->w, actual->h, 32, SDL_PIXELFORMAT_RGBA32), SDL_FreeSurface);
  if (!diff) return {false, std::string("cannot make the difference picture: ") + SDL_GetError()};
  long differing = 0;
  int worst = 0;
  for (int y = 0; y < actual->h; ++y) {
    for (int x = 0; x < actual->w; ++x) {
      const Uint8* a = Pixel(*actual, x, y);
      const Uint8* e = Pixel(*expected, x, y);
      int largest = 0;
      for (int c = 0; c < 4; ++c) largest = std::max(largest, std::abs(a[c] - e[c]));
      worst = std::max(worst, largest);
      Uint8* d = Pixel(*diff, x, y);
      if (largest > tolerance) {
        ++differing;
        d[0] = 255, d[1] = 0, d[2] = 0;
      } else {
        for (int c = 0; c < 3; ++c) d[c] = static_cast<Uint8>(e[c] / 4);
      }
      d[3] = 255;
    }
  }
  const std::filesystem::path diffPath = DifferencePicturePath(picture);
  if (differing == 0) {
    std::filesystem::remove(diffPath);
    return {true, {}};
  }
  const bool written = IMG_SavePNG(diff.get(), diffPath.c_str()) == 0;
  return {false,
          std::to_string(differing) + " pixels of " + picture.string() + " differ from " +
              reference.string() + " by more than " + std::to_string(tolerance) + " (at most " +
              std::to_string(worst) + "); " +
              (written ? "difference picture " + diffPath.string()
                       : std::string("the difference picture could not be written: ") + SDL_GetError())};
}

}  // namespace testsupport
