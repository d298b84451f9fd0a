#pragma once
// The game's fonts, opened per style and pixel size on first use: Noto Sans (Latin, Vietnamese,
// Greek, Cyrillic) in four styles, and Noto Sans Symbols 2 for the signs it lacks ("✖").
#include <string>

struct _TTF_Font;

namespace engine {

enum class FontStyle { Normal = 0, Bold = 1, Italic = 2, BoldItalic = 3 };

class FontLibrary {
 public:
  // The folder holding the font files (default "assets/fonts").
  static void SetFolder(std::string folder);
  // Null, with one error log, when the file cannot be opened.
  static _TTF_Font* Get(FontStyle style, int pixelSize);
  static _TTF_Font* Symbols(int pixelSize);
  static void Clear();
};

}  // namespace engine
