/*
 * Lays out one row of the track list and fills it for the track it currently stands for. Build
 * creates the parts once and wires the tap; Show then rewrites the number, texts, colours, mark
 * and tap state together, which lets the same row serve another track later. A tap passes number_
 * to onChoose, the handler set by the popup.
 */
#include "screens/mysongs/TileTrackRow.h"

#include <fmt/format.h>

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SoftMask.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"
#include "session/l10n/Localization.h"
#include "session/l10n/LocalizedText.h"
#include "shell/look/MenuStyle.h"

namespace game {
namespace {

using S = MenuStyle;

constexpr float kPad = 30.0f;
constexpr float kMarkWidth = 170.0f;

// Any level other than "easy" and "medium" reads as hard, an empty or unknown one included.
std::string LevelWord(const std::string& level) {
  if (level == "easy") return std::string(Localization::Get("150", "<b>Easy</b>"));
  if (level == "medium") return std::string(Localization::Get("151", "<b>Medium</b>"));
  return std::string(Localization::Get("152", "<b>Hard</b>"));
}

}  // namespace

TileTrackRow* TileTrackRow::Build(engine::Transform* parent, float width) {
  engine::RectTransform* rect = engine::UIFactory::CreateRect("Track", parent);
  auto* row = rect->gameObject()->AddComponent<TileTrackRow>();
  row->reuseIdentifier = kReuseIdentifier;
  row->card = S::Card("Card", &rect->transform(), S::kPaper);
  row->card->rectTransform()->Stretch(0.0f, 8.0f, 0.0f, 8.0f);
  row->button = row->card->gameObject()->AddComponent<engine::Button>();
  row->button->disabledTint = engine::Color::White();  // the chosen row stays bright; the texts say the rest
  // Captures the row and not a number, so a tap reports the track last given to Show. Without a
  // handler the tap does nothing.
  row->button->onClick.AddListener([row] {
    if (row->onChoose) row->onChoose(row->number_);
  });
  engine::Transform* c = &row->card->transform();
  // A track's name is the file's text, shown as written on one line: shrunk a little when long, and
  // faded out before the mark when longer still.
  const float nameWidth = width - 2.0f * kPad - kMarkWidth;
  engine::RectTransform* nameArea = engine::UIFactory::CreateRect("NameArea", c);
  // In a row 880 wide the name gets 880 - 60 - 170 = 650 and so ends at 680.
  S::At(nameArea, {kPad, 14.0f}, {nameWidth, 60.0f});
  auto* fade = nameArea->gameObject()->AddComponent<engine::SoftMask>();
  fade->fadeLeft = fade->fadeTop = fade->fadeBottom = 0.0f;
  fade->fadeRight = 30.0f;
  row->name = TextFromData::Mark(S::Label("Name", &nameArea->transform(), "", 42.0f, S::kInk));
  row->name->richText = false;
  row->name->wrap = false;
  row->name->bestFit = true;
  row->name->minFontSize = 32.0f;
  row->name->fontStyle = engine::FontStyle::Bold;
  row->name->alignment = engine::TextAnchor::MiddleLeft;
  row->name->rectTransform()->Stretch();
  row->detail = TextFromData::Mark(S::Label("Detail", c, "", 32.0f, S::kMuted));
  row->detail->alignment = engine::TextAnchor::MiddleLeft;
  S::At(row->detail, {kPad, 76.0f}, {width - 2.0f * kPad - kMarkWidth, 48.0f});
  engine::Image* mark = S::Card("Chosen", c, S::kAccent);
  // In a row 880 wide the mark starts at 880 - 30 - 170 + 20 = 700, which is 20 past the name
  // area. It is 150 wide and ends 30 before the row's right edge.
  S::At(mark, {width - kPad - kMarkWidth + 20.0f, 42.0f}, {kMarkWidth - 20.0f, 50.0f});
  mark->raycastTarget = false;
  engine::Text* markText =
      LocalizedText::Attach(S::Label("Label", &mark->transform(), "<b>Chosen</b>", 30.0f, S::kInk), "713");
  markText->raycastTarget = false;
  row->chosenMark = mark->gameObject();
  // Off until Show says that this is the current track.
  row->chosenMark->SetActive(false);
  return row;
}

std::string TileTrackRow::Detail(const TileTrackOption& option) {
  // There is no default case, so a compiler that warns about unhandled enum values points here
  // when a reason is added. The empty string after the switch covers a value outside the cases.
  switch (option.unplayable) {
    case NoTilesBecause::Playable:
      // The rate keeps one decimal: 6.04 reads as 6.0.
      return Localization::Format("709", "{0} notes · {1} · up to {2} tiles a second", option.notes,
                                  LevelWord(option.level), fmt::format("{:.1f}", option.fastestRate));
    case NoTilesBecause::Drums:
      return Localization::Format("710", "{0} notes · drums make no tiles", option.notes);
    case NoTilesBecause::TooFewNotes:
      return Localization::Format("711", "{0} notes · too few to play", option.notes);
    case NoTilesBecause::TooFast:
      return Localization::Format("712", "{0} notes · too fast to play", option.notes);
  }
  return {};
}

void TileTrackRow::Show(const TileTrackOption& option, bool current) {
  // Must change along with the texts, or a tap on a reused row would choose the track it showed
  // before.
  number_ = option.number;
  gameObject()->SetName(fmt::format("Track{}", option.number));
  const bool playable = option.unplayable == NoTilesBecause::Playable;
  const std::string label =
      option.name.empty() ? Localization::Format("708", "Track {0}", option.number) : option.name;
  // A nameless track 3 reads "3. Track 3" in English, since the fallback label carries the number
  // as well.
  name->SetText(fmt::format("{}. {}", option.number, label));
  name->color = playable ? S::kInk : S::kMuted;
  detail->SetText(Detail(option));
  card->color = current ? S::kCard : S::kPaper;
  chosenMark->SetActive(current);
  // The track the tiles come from now, and one that cannot carry them, are nothing to choose.
  button->interactable = playable && !current;
}

}  // namespace game
