#pragma once
// The table of the game's texts in several languages, read from tab-separated text: row 0 names
// the languages (its first cell is ignored), every later row holds a key and its text in each
// language, in header order. Every player-facing text is looked up here by key, with a default
// (English) text for when the key or the language is missing; before a table is read every lookup
// gives its default.
//
// Reading is forgiving, and each cell lands on its own row's key and its own column's language:
// cells are trimmed (so CR LF reads as LF), "<br>" in a text becomes a line feed, a row without a
// key (a blank line too) is skipped, a repeated key keeps its first row (with a warning), a short
// row leaves the missing languages empty, and invalid UTF-8 becomes U+FFFD.
#include <fmt/format.h>

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/Event.h"

namespace game {

class Localization {
 public:
  static constexpr char END_LINE = '\n';
  static constexpr char kTab = '\t';

  // Raised after every successful Init.
  static engine::Event<> OnChanged;

  // Reads `content` and, when it names at least one language, replaces the table with it and makes
  // `defaultLanguage` current (the table's first language when it has no such column). False, with
  // the table as it was, for empty content or a header without a language.
  static bool Init(std::string_view content, std::string_view defaultLanguage, char separateChar = kTab);
  // The current language's text for `key`; its first language's text when that one is empty;
  // `defaultText` when there is no table, language, key or text. The view lives until the next Init
  // or Clear (or as long as `defaultText`, when that is returned).
  static std::string_view Get(std::string_view key, std::string_view defaultText);
  // Get, with "{0}", "{1}", ... filled in; a translation that does not format gives the default.
  template <class... Args>
  static std::string Format(std::string_view key, std::string_view defaultText, const Args&... args);
  // The first language's text for `key`.
  static bool TryGetDefaultLanguage(std::string_view key, std::string& value);
  // Empties the table (the current language stays).
  static void Clear();
  // Also forgets the language and that a table was read (tests).
  static void Reset();

  static const std::vector<std::string>& languages() { return languages_; }
  static const std::vector<std::string>& keys() { return keys_; }
  static const std::string& currentLanguage() { return currentLanguage_; }
  static bool inited() { return inited_; }

 private:
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const noexcept {
      return std::hash<std::string_view>{}(text);
    }
  };
  using KeyIndex = std::unordered_map<std::string, std::size_t, Hash, std::equal_to<>>;
  using Dictionary = std::unordered_map<std::string, std::vector<std::string>, Hash, std::equal_to<>>;

  static void SelectLanguage(std::string_view language);

  static inline std::vector<std::string> languages_;
  static inline std::vector<std::string> keys_;
  static inline Dictionary languageDictionary_;
  static inline KeyIndex keyIndex_;
  static inline std::string currentLanguage_;
  static inline const std::vector<std::string>* currentTexts_ = nullptr;
  static inline const std::vector<std::string>* firstTexts_ = nullptr;
  static inline bool inited_ = false;
};

template <class... Args>
std::string Localization::Format(std::string_view key, std::string_view defaultText, const Args&... args) {
  try {
    return fmt::format(fmt::runtime(Get(key, defaultText)), args...);
  } catch (const fmt::format_error&) {
    return fmt::format(fmt::runtime(defaultText), args...);
  }
}

}  // namespace game
