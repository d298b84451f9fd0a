/*
 * Parses a separator-delimited text into one column of texts per language and answers lookups by
 * key from those columns. Init builds the new table in locals and moves it into the static members
 * only when the header names a language; SelectLanguage then points currentTexts_ and firstTexts_
 * at two of the columns, and OnChanged is raised. Get and TryGetDefaultLanguage turn a key into a
 * row number through keyIndex_ and read that row. Both pointers refer into languageDictionary_, so
 * code that changes the dictionary must set them again or null them, as Clear does.
 */
#include "session/l10n/Localization.h"

#include "platform/core/Log.h"
#include "platform/midi/Utf8.h"

namespace game {

engine::Event<> Localization::OnChanged;

namespace {

std::string_view Trim(std::string_view text) {
  constexpr std::string_view kSpace = " \t\r\n\v\f";
  const std::size_t start = text.find_first_not_of(kSpace);
  if (start == std::string_view::npos) return {};
  return text.substr(start, text.find_last_not_of(kSpace) - start + 1);
}

// Empty cells are kept because a cell's position decides its language: "a", tab, tab, "b" gives
// three cells. An empty row still gives one empty cell, so callers may use front() unchecked. The
// cells are views into the row's storage.
std::vector<std::string_view> Split(std::string_view row, char separator) {
  std::vector<std::string_view> cells;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = row.find(separator, start);
    cells.push_back(Trim(row.substr(start, end == std::string_view::npos ? row.npos : end - start)));
    if (end == std::string_view::npos) return cells;
    start = end + 1;
  }
}

std::string WithLineBreaks(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t mark = text.find("<br>", at);
    out.append(text.substr(at, mark == std::string_view::npos ? text.npos : mark - at));
    if (mark == std::string_view::npos) break;
    out += '\n';
    // Steps over the four characters of the mark: in "a<br>b" the mark is at 1 and reading resumes
    // at 5, the "b".
    at = mark + 4;
  }
  return out;
}

}  // namespace

bool Localization::Init(std::string_view content, std::string_view defaultLanguage, char separateChar) {
  if (content.empty()) return false;
  // Rows and cells below are views into this string, so it must stay alive and unchanged until
  // keys and texts have been copied out.
  const std::string text = engine::Utf8::ReplaceInvalid(content);
  std::vector<std::string_view> rows;
  // The bound includes text.size(), so rows gets at least one entry even for an empty text, and
  // rows.front() below is valid.
  for (std::size_t start = 0; start <= text.size();) {
    const std::size_t end = text.find(END_LINE, start);
    rows.push_back(std::string_view(text).substr(start, end == std::string::npos ? text.npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }

  // The header: which column each language's texts are in.
  std::vector<std::string> languages;
  std::vector<std::size_t> columns;
  const std::vector<std::string_view> header = Split(rows.front(), separateChar);
  for (std::size_t c = 1; c < header.size(); ++c) {
    // Unnamed and repeated columns are left out, so columns can have gaps: a header of key, en,
    // blank, fr gives the languages en, fr and the columns 1, 3.
    if (header[c].empty()) continue;
    bool known = false;
    for (const std::string& language : languages) known = known || language == header[c];
    if (known) continue;
    languages.emplace_back(header[c]);
    columns.push_back(c);
  }
  if (languages.empty()) return false;

  std::vector<std::string> keys;
  KeyIndex keyIndex;
  std::vector<std::vector<std::string>> texts(languages.size());
  for (std::size_t r = 1; r < rows.size(); ++r) {
    const std::vector<std::string_view> cells = Split(rows[r], separateChar);
    const std::string_view key = cells.front();
    if (key.empty()) continue;
    if (keyIndex.find(key) != keyIndex.end()) {
      engine::Log::Warning(
          fmt::format("Localization: key \"{}\" is repeated in row {}, its first row is kept", key, r));
      continue;
    }
    // The size before the append is this key's position in every language's vector. Skipped rows
    // take no number, and a short row still pushes an empty string, which keeps all the vectors as
    // long as keys.
    keyIndex.emplace(std::string(key), keys.size());
    keys.emplace_back(key);
    for (std::size_t l = 0; l < languages.size(); ++l)
      texts[l].push_back(columns[l] < cells.size() ? WithLineBreaks(cells[columns[l]]) : std::string());
  }

  Dictionary dictionary;
  for (std::size_t l = 0; l < languages.size(); ++l) dictionary.emplace(languages[l], std::move(texts[l]));
  languages_ = std::move(languages);
  keys_ = std::move(keys);
  keyIndex_ = std::move(keyIndex);
  languageDictionary_ = std::move(dictionary);
  bool listed = false;
  for (const std::string& language : languages_) listed = listed || language == defaultLanguage;
  // Has to come after the moves, since it takes pointers into the new dictionary, and before
  // OnChanged, whose subscribers look up texts at once.
  SelectLanguage(listed ? defaultLanguage : std::string_view(languages_.front()));
  inited_ = true;
  OnChanged.Invoke();
  return true;
}

void Localization::SelectLanguage(std::string_view language) {
  currentLanguage_ = std::string(language);
  const auto current = languageDictionary_.find(currentLanguage_);
  currentTexts_ = current == languageDictionary_.end() ? nullptr : &current->second;
  const auto first =
      languages_.empty() ? languageDictionary_.end() : languageDictionary_.find(languages_.front());
  firstTexts_ = first == languageDictionary_.end() ? nullptr : &first->second;
}

std::string_view Localization::Get(std::string_view key, std::string_view defaultText) {
  // No language has been selected since the start or a Reset, so the default is returned without a
  // log line. After Clear the language remains and a lookup takes the logged path below.
  if (currentLanguage_.empty()) return defaultText;
  if (!currentTexts_) {
    engine::Log::Info("[Editor] languageDictionary cannot find currentLanguage: " + currentLanguage_);
    return defaultText;
  }
  const auto found = keyIndex_.find(key);
  if (found == keyIndex_.end() || found->second >= currentTexts_->size()) return defaultText;
  const std::string& text = (*currentTexts_)[found->second];
  // An empty cell counts as untranslated, and the same row of the first language is tried instead.
  if (!text.empty()) return text;
  if (!firstTexts_ || found->second >= firstTexts_->size()) return defaultText;
  return (*firstTexts_)[found->second];
}

bool Localization::TryGetDefaultLanguage(std::string_view key, std::string& value) {
  if (!firstTexts_) return false;
  const auto found = keyIndex_.find(key);
  if (found == keyIndex_.end() || found->second >= firstTexts_->size()) return false;
  value = (*firstTexts_)[found->second];
  return true;
}

void Localization::Clear() {
  languageDictionary_.clear();
  languages_.clear();
  keys_.clear();
  keyIndex_.clear();
  currentTexts_ = nullptr;
  firstTexts_ = nullptr;
}

}  // namespace game

namespace game {

void Localization::Reset() {
  Clear();
  currentLanguage_.clear();
  inited_ = false;
}

}  // namespace game
