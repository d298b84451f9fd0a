/*
 * Shows how early or late the run's taps were, as two text lines and a histogram, and stores the
 * figures when the run is the song's best. Build creates the row hidden, with one bar per bin of
 * HitErrors. Show then takes count, mean and spread from the run, decides whether it is a new
 * best, and fills lines and bars. KeepIfBest writes the values that Show left in the fields, so it
 * must be called after Show and for the same session.
 */
#include "screens/result/ResultTiming.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "data/records/SessionGameData.h"
#include "platform/core/GameObject.h"
#include "platform/core/RunReport.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"
#include "player/UserDataHelper.h"
#include "session/l10n/Localization.h"
#include "session/l10n/LocalizedText.h"
#include "shell/look/MenuStyle.h"

namespace game {
namespace {

using S = MenuStyle;

constexpr float kRowWidth = 880.0f;
constexpr float kRowHeight = 110.0f;
// A bar and its gap make a step of 18 from one bin to the next.
constexpr float kBarWidth = 14.0f;
constexpr float kBarGap = 4.0f;
constexpr engine::Color kEarly = S::kAccent;
constexpr engine::Color kOnTime = S::kGreen;
constexpr engine::Color kLate = engine::Color::FromRgb(0xFF8A3D);

// The text is 650 wide, which leaves 230 at the right of the row for the histogram. Longer wording
// is shrunk to fit.
engine::Text* Line(const char* name, engine::Transform* row, float top, float size, engine::Color color) {
  engine::Text* text = TextFromData::Mark(S::Label(name, row, "", size, color));
  text->alignment = engine::TextAnchor::MiddleLeft;
  text->bestFit = true;
  S::At(text, {0.0f, top}, {kRowWidth - 230.0f, 55.0f});
  return text;
}

}  // namespace

ResultTiming* ResultTiming::Build(engine::Transform* card, float top) {
  engine::RectTransform* row = engine::UIFactory::CreateRect("Timing", card);
  S::CentreAt(row, top, {kRowWidth, kRowHeight});
  auto* timing = row->gameObject()->AddComponent<ResultTiming>();
  timing->runLine = Line("Run", &row->transform(), 0.0f, 40.0f, S::kInk);
  timing->bestLine = Line("Best", &row->transform(), 55.0f, 36.0f, S::kMuted);
  // The last bar has no gap after it. With 5 bins, for example, the width would be 5 * 18 - 4 =
  // 86, the bars would start at -86, -68 and so on to -14, and the last would end exactly at the
  // row's right edge.
  const float histogramWidth = HitErrors::kBins * (kBarWidth + kBarGap) - kBarGap;
  for (int i = 0; i < HitErrors::kBins; ++i) {
    // Bins run from early to late, and the middle one counts as on time. With 5 bins, 0 and 1 are
    // early, 2 is on time, and 3 and 4 are late.
    const int middle = HitErrors::kBins / 2;
    const engine::Color color = i < middle ? kEarly : i == middle ? kOnTime : kLate;
    engine::Image* bar = engine::UIFactory::CreateImage("Bin" + std::to_string(i), &row->transform(), color);
    const float x = -histogramWidth + static_cast<float>(i) * (kBarWidth + kBarGap);
    // The height starts at 0 and is set by ShowBins.
    bar->rectTransform()->Place({1.0f, 0.0f}, {0.0f, 0.0f}, {x, 10.0f}, {kBarWidth, 0.0f});
    timing->bars[static_cast<std::size_t>(i)] = bar;
  }
  row->gameObject()->SetActive(false);  // until a run with taps is shown
  return timing;
}

std::string ResultTiming::Describe(float meanMs, float spreadMs) {
  // The size is rounded before the sign is looked at, so a mean of -0.4 reads "on time" and not "0
  // ms early". A mean of -12.6 reads "13 ms early".
  const long mean = std::lround(std::fabs(meanMs));
  const std::string where = mean == 0    ? std::string(Localization::Get("752", "on time"))
                            : meanMs < 0 ? Localization::Format("750", "{0} ms early", mean)
                                         : Localization::Format("751", "{0} ms late", mean);
  return Localization::Format("753", "{0}, spread {1} ms", where, std::lround(spreadMs));
}

void ResultTiming::Show(const HitErrors& run, const SessionGameData& session) {
  taps_ = run.Count();
  meanMs_ = run.MeanMs();
  spreadMs_ = run.SpreadMs();
  const UserDataModel* record = UserDataHelper::CurrentRecord();
  const UserDataSong* best = record && session.song ? record->GetSongPlayed(session.song->id) : nullptr;
  // As the crediting decides: a first finish, or a higher score than the best, and never a practice run.
  newBest_ = taps_ > 0 && session.song && !session.practice && (!best || best->score < session.score);
  gameObject()->SetActive(taps_ > 0);
  if (taps_ == 0) return;
  if (runLine) runLine->SetText(Localization::Format("754", "Timing: {0}", Describe(meanMs_, spreadMs_)));
  if (bestLine) {
    // A best result may have been stored without any timed taps, in which case the line is hidden.
    // When it is shown and this run is not the new best, the check also guarantees that best is
    // not null.
    const bool bestMeasured = newBest_ || (best && best->hit_taps > 0);
    bestLine->gameObject()->SetActive(bestMeasured);
    if (bestMeasured)
      bestLine->SetText(Localization::Format(
          "755", "Best run: {0}",
          newBest_ ? Describe(meanMs_, spreadMs_) : Describe(best->hit_mean_ms, best->hit_spread_ms)));
  }
  ShowBins(run);
  // Skips building the bin list when no report is wanted.
  if (!engine::RunReport::wanted) return;
  nlohmann::ordered_json bins = nlohmann::ordered_json::array();
  for (int count : run.Bins()) bins.push_back(count);
  engine::RunReport::Append(
      "hitErrors",
      {{"taps", taps_}, {"meanMs", meanMs_}, {"spreadMs", spreadMs_}, {"bins", bins}, {"newBest", newBest_}});
}

void ResultTiming::ShowBins(const HitErrors& run) {
  // Bars are scaled to the fullest bin: counts of 2, 8 and 4 give shares of 0.25, 1 and 0.5. The
  // check for zero below avoids a division by zero when all bins are empty.
  const int fullest = *std::max_element(run.Bins().begin(), run.Bins().end());
  for (std::size_t i = 0; i < bars.size(); ++i) {
    if (!bars[i]) continue;
    const float share = fullest > 0 ? static_cast<float>(run.Bins()[i]) / static_cast<float>(fullest) : 0.0f;
    // An empty bin keeps a sliver, so the histogram's span reads even where no tap fell.
    bars[i]->rectTransform()->sizeDelta.y = std::max(3.0f, share * kBarHeight);
  }
}

void ResultTiming::KeepIfBest(const SessionGameData& session) const {
  // newBest_ already rules out practice runs and runs without taps, so neither is checked again
  // here.
  if (!newBest_ || !session.song) return;
  if (UserDataModel* record = UserDataHelper::CurrentRecord())
    record->SetBestRunTiming(session.song->id, taps_, meanMs_, spreadMs_);
}

}  // namespace game
