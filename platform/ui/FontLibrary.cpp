/*
 * Opens TrueType fonts through SDL_ttf on demand and keeps them in one process-wide table keyed by
 * file and size. Both getters go through Open, which starts the font engine when needed and stores
 * failures as well as successes. Clear empties the table, and changing the folder clears it first
 * so that no font from the old folder is served.
 */
#include "platform/ui/FontLibrary.h"

#include <SDL_ttf.h>

#include <map>
#include <utility>

#include "platform/core/Log.h"

namespace engine {
namespace {

// Indexed by the FontStyle value for 0 to 3, and by the literal 4 in Symbols, so the order must
// match the enum.
constexpr const char* kFiles[5] = {"NotoSans-Regular.ttf", "NotoSans-Bold.ttf", "NotoSans-Italic.ttf",
                                   "NotoSans-BoldItalic.ttf", "NotoSansSymbols2-Regular.ttf"};

struct FontState {
  std::string folder = "assets/fonts";
  std::map<std::pair<int, int>, TTF_Font*> open;  // (file, size)
  bool failedLogged[5] = {};
};

FontState& S() {
  static FontState state;
  return state;
}

TTF_Font* Open(int file, int size) {
  auto& s = S();
  // Clamped before the lookup, so sizes 0 and 1 share one entry.
  if (size < 1) size = 1;
  if (auto it = s.open.find({file, size}); it != s.open.end()) return it->second;
  // This failure returns before the table is written, so the next call tries to start the engine
  // again.
  if (!TTF_WasInit() && TTF_Init() != 0) {
    Log::Error(std::string("Cannot start the font engine: ") + TTF_GetError());
    return nullptr;
  }
  const std::string path = s.folder + "/" + kFiles[file];
  TTF_Font* font = TTF_OpenFont(path.c_str(), size);
  if (!font && !s.failedLogged[file]) {
    Log::Error("Cannot open font " + path + ": " + TTF_GetError());
    s.failedLogged[file] = true;
  }
  if (font) TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
  // A null is stored too: a missing file is not reopened for this size until Clear, while another
  // size tries again without a second log.
  s.open[{file, size}] = font;
  return font;
}

}  // namespace

void FontLibrary::SetFolder(std::string folder) {
  Clear();
  S().folder = std::move(folder);
}

TTF_Font* FontLibrary::Get(FontStyle style, int pixelSize) {
  return Open(static_cast<int>(style), pixelSize);
}

TTF_Font* FontLibrary::Symbols(int pixelSize) {
  return Open(4, pixelSize);
}

// Closes the fonts this table owns, so pointers handed out by Get or Symbols must not be used
// afterwards.
void FontLibrary::Clear() {
  auto& s = S();
  for (auto& [key, font] : s.open)
    if (font) TTF_CloseFont(font);
  s.open.clear();
  for (bool& b : s.failedLogged) b = false;
}

}  // namespace engine
