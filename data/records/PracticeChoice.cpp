/*
 * Turns a practice text into a choice and a choice into its report form. Parse cuts the text at
 * commas and hands each piece to ReadPart, which fills one shared choice or stops the reading with
 * a message. Bars count from 1 in the text and in the JSON but from 0 in the fields, so the shift
 * by one happens at both borders.
 */
#include "data/records/PracticeChoice.h"

#include <algorithm>
#include <charconv>
#include <string_view>

namespace game {
namespace {

// Accepts only a text that is a number to its last character: "12x", an empty text and a value too
// large for int all give nullopt.
std::optional<int> WholeNumber(std::string_view text) {
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

bool Fail(std::string* error, std::string message) {
  if (error) *error = std::move(message);
  return false;
}

bool ReadPart(std::string_view part, PracticeChoice& choice, std::string* error) {
  if (part == "loop") {
    choice.loop = true;
  } else if (part == "wait") {
    choice.wait = true;
  } else if (part.starts_with("speed=")) {
    const std::optional<int> speed = WholeNumber(part.substr(6));
    if (!speed || *speed < PracticeChoice::kMinSpeedPercent || *speed > PracticeChoice::kMaxSpeedPercent ||
        *speed % PracticeChoice::kSpeedStepPercent != 0)
      return Fail(error, "speed must be 50, 60, 70, 80, 90 or 100 (percent)");
    choice.speedPercent = *speed;
  } else if (part.starts_with("bars=")) {
    const std::string_view range = part.substr(5);
    const std::size_t dash = range.find('-');
    // Without a dash the whole range is read and serves as both ends: "3" gives barA 2 and barB 2,
    // while "2-5" gives 1 and 4.
    const std::optional<int> a = WholeNumber(range.substr(0, dash));
    const std::optional<int> b = dash == std::string_view::npos ? a : WholeNumber(range.substr(dash + 1));
    if (!a || !b || *a < 1 || *b < *a) return Fail(error, "bars must be A-B with 1 <= A <= B");
    choice.barA = *a - 1;
    choice.barB = *b - 1;
  } else {
    return Fail(error, "unknown part \"" + std::string(part) + "\" (speed=N, bars=A-B, loop, wait)");
  }
  return true;
}

}  // namespace

int PracticeChoice::SnapSpeed(int percent) {
  const int clamped = std::clamp(percent, kMinSpeedPercent, kMaxSpeedPercent);
  // Rounds down in steps counted from the minimum: 87 is 37 above 50, the remainder 7 is dropped,
  // and 80 is left.
  return clamped - (clamped - kMinSpeedPercent) % kSpeedStepPercent;
}

std::optional<PracticeChoice> PracticeChoice::Parse(const std::string& text, std::string* error) {
  PracticeChoice choice;
  if (text.empty()) return choice;
  const std::string_view all = text;
  // A trailing or doubled comma yields an empty piece, which ReadPart refuses. When a part is
  // given twice, the later one wins.
  for (std::size_t from = 0;;) {
    const std::size_t comma = all.find(',', from);
    if (!ReadPart(all.substr(from, comma - from), choice, error)) return std::nullopt;
    if (comma == std::string_view::npos) return choice;
    from = comma + 1;
  }
}

nlohmann::ordered_json PracticeChoice::ToJson() const {
  nlohmann::ordered_json out = {{"speedPercent", speedPercent}, {"barA", barA + 1}};
  out["barB"] = barB ? nlohmann::ordered_json(*barB + 1) : nlohmann::ordered_json(nullptr);
  out["loop"] = loop;
  out["wait"] = wait;
  return out;
}

}  // namespace game
