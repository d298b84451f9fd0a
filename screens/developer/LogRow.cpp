#include "screens/developer/LogRow.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"
#include "session/l10n/LocalizedText.h"
#include "shell/look/MenuStyle.h"

namespace game {

engine::Color LogRow::ColorOf(engine::LogLevel level) {
  switch (level) {
    case engine::LogLevel::Debug:
      return MenuStyle::kMuted;
    case engine::LogLevel::Info:
      return MenuStyle::kInk;
    case engine::LogLevel::Warning:
      return engine::Color::FromRgb(0xA35A00);  // amber dark enough to read on white (5.5 : 1)
    case engine::LogLevel::Error:
      return engine::Color::FromRgb(0xC4162A);
  }
  return MenuStyle::kInk;
}

LogRow* LogRow::Build(engine::Transform* parent) {
  engine::RectTransform* rect = engine::UIFactory::CreateRect("Row", parent);
  auto* row = rect->gameObject()->AddComponent<LogRow>();
  row->reuseIdentifier = kReuseIdentifier;
  // A log line is the program's own text, shown as written on one line, cut at the row's end.
  row->text = TextFromData::Mark(
      engine::UIFactory::CreateText("Text", &rect->transform(), "", 28.0f, MenuStyle::kInk));
  row->text->richText = false;
  row->text->wrap = false;
  row->text->alignment = engine::TextAnchor::MiddleLeft;
  row->text->rectTransform()->Stretch(10.0f, 0.0f, 10.0f, 0.0f);
  return row;
}

void LogRow::Show(const engine::LogLine& line) {
  if (!text) return;
  text->color = ColorOf(line.level);
  // A line of several (a reply quoted in the log) would spill into the rows below it.
  std::string oneLine = line.text;
  for (char& c : oneLine)
    if (c == '\n' || c == '\r' || c == '\t') c = ' ';
  text->SetText(oneLine);
}

}  // namespace game
