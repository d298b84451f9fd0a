/*
 * Builds the log popup's widgets and runs the path from the log ring to the list. Update drains
 * new lines into history_, Refilter picks the passing ones into shown_, and the recycling list
 * asks for its rows through the data source methods. shown_ holds pointers into history_, so a
 * Drain that brought lines has to be followed by Refilter before the list reads a row again.
 * Pausing simply stops the draining: the kept lines stay put, and both filters still work on them.
 */
#include "screens/developer/LogViewerPopup.h"

#include <array>

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"
#include "screens/developer/DevClipboard.h"
#include "screens/developer/LogRow.h"
#include "screens/popups/PopupFrame.h"
#include "session/l10n/Localization.h"
#include "session/l10n/LocalizedText.h"
#include "shell/look/MenuStyle.h"
#include "shell/navigation/PopupNames.h"
#include "shell/navigation/PopupTemplates.h"

namespace game {
namespace {

using engine::LogLevel;
using engine::UIFactory;
using S = MenuStyle;

constexpr float kPanelWidth = 1040.0f;
constexpr float kPanelHeight = 1800.0f;
constexpr float kMargin = 30.0f;
constexpr float kRowWidth = kPanelWidth - 2 * kMargin;
// Clears the title (20 to 100), the level tabs (115 to 205) and the filter box (220 to 310),
// leaving 20 units before the list.
constexpr float kListTop = 330.0f;
constexpr float kListBottom = 170.0f;  // room for the buttons under the list

struct LevelTab {
  const char* name;
  const char* key;
  const char* label;
  LogLevel minimum;
};
// SetMinimumLevel pairs these entries with popup->levelTabs by index, so Build must add the tab
// images in this same order.
constexpr std::array<LevelTab, 4> kLevelTabs = {{{"LevelAll", "826", "All", LogLevel::Debug},
                                                 {"LevelInfo", "827", "Info", LogLevel::Info},
                                                 {"LevelWarning", "828", "Warnings", LogLevel::Warning},
                                                 {"LevelError", "829", "Errors", LogLevel::Error}}};

engine::Button* Pill(const std::string& name, engine::Transform* parent, engine::Vector2 topLeft, float width,
                     const std::string& key, const std::string& label) {
  engine::Button* button = LocalizedText::Attach(S::Pill(name, parent, label, S::kLine, S::kInk, 36.0f), key);
  S::At(button, topLeft, {width, 90.0f});
  return button;
}

engine::InputField* FilterField(engine::Transform* panel) {
  engine::Image* box = S::Card("Filter", panel, S::kPaper);
  S::At(box, {kMargin, 220.0f}, {kRowWidth, 90.0f});
  auto* field = box->gameObject()->AddComponent<engine::InputField>();
  engine::Text* placeholder = LocalizedText::Attach(
      S::Label("Placeholder", &box->transform(), "Filter by text", 36.0f, S::kMuted), "830");
  placeholder->alignment = engine::TextAnchor::MiddleLeft;
  placeholder->rectTransform()->Stretch(24.0f, 0.0f, 24.0f, 0.0f);
  engine::Text* typed = TextFromData::Mark(S::Label("Text", &box->transform(), "", 36.0f, S::kInk));
  // Typed markup such as <b> has to show as the characters typed, since the filter searches for
  // exactly those.
  typed->richText = false;
  typed->alignment = engine::TextAnchor::MiddleLeft;
  typed->rectTransform()->Stretch(24.0f, 0.0f, 24.0f, 0.0f);
  field->placeholder = placeholder->gameObject();
  field->textComponent = typed;
  return field;
}

// Creates the popup under `parent` and fills the public fields that the popup's methods use later.
// The list gets its data source while shown_ is still empty, so it counts no cells until the first
// Refilter.
engine::GameObject* Build(engine::Transform* parent) {
  engine::RectTransform* root = PopupFrame::Root(PopupNames::LogViewer, parent);
  auto* popup = root->gameObject()->AddComponent<LogViewerPopup>();
  engine::Transform* p = &PopupFrame::Frame(root, popup, {kPanelWidth, kPanelHeight})->transform();
  engine::Text* title = LocalizedText::Attach(S::Label("Title", p, "<b>LOG</b>", 52.0f, S::kInk), "825");
  title->alignment = engine::TextAnchor::MiddleLeft;
  S::At(title, {kMargin, 20.0f}, {400.0f, 80.0f});
  popup->count = TextFromData::Mark(S::Label("Count", p, "", 34.0f, S::kMuted));
  popup->count->alignment = engine::TextAnchor::MiddleRight;
  S::At(popup->count.Get(), {kPanelWidth - kMargin - 500.0f, 20.0f}, {500.0f, 80.0f});

  // Four tabs with three gaps of 16 fill the 980-unit row: (980 - 48) / 4 = 233 each, at x 30,
  // 279, 528 and 777, the last one ending at 1010, on the right margin.
  const float tabWidth = (kRowWidth - 3 * 16.0f) / 4.0f;
  for (std::size_t i = 0; i < kLevelTabs.size(); ++i) {
    const LevelTab& tab = kLevelTabs[i];
    engine::Button* button = Pill(tab.name, p, {kMargin + static_cast<float>(i) * (tabWidth + 16.0f), 115.0f},
                                  tabWidth, tab.key, tab.label);
    // Copied out so that the listener holds the level by value and not a reference to the loop's
    // tab.
    const LogLevel minimum = tab.minimum;
    button->onClick.AddListener([popup, minimum] { popup->SetMinimumLevel(minimum); });
    popup->levelTabs.emplace_back(button->GetComponent<engine::Image>());
  }
  popup->textFilter = FilterField(p);
  popup->textFilter->onValueChanged.AddListener(
      [popup](const std::string& text) { popup->SetTextFilter(text); });

  engine::RectTransform* view = UIFactory::CreateRect("List", p);
  view->Stretch(kMargin, kListBottom, kMargin, kListTop);
  view->gameObject()->AddComponent<engine::Image>()->color = S::kPaper;
  view->gameObject()->AddComponent<engine::Mask>();
  engine::RectTransform* content = UIFactory::CreateRect("Content", view->gameObject());
  view->gameObject()->AddComponent<engine::ScrollRect>()->content = content;
  popup->list = view->gameObject()->AddComponent<engine::RecyclingListView>();
  popup->list->SetDataSource(popup);

  // Three buttons with two gaps of 20 give (980 - 40) / 3, about 313 each. Their top is 1800 - 170
  // + 40 = 1670, so they end at 1760, 40 units above the panel's edge.
  const float third = (kRowWidth - 2 * 20.0f) / 3.0f;
  const float buttonsTop = kPanelHeight - kListBottom + 40.0f;
  engine::Button* pause = Pill("Pause", p, {kMargin, buttonsTop}, third, "831", "Pause");
  engine::Text* resume =
      LocalizedText::Attach(S::Label("Resume", &pause->transform(), "<b>Resume</b>", 36.0f, S::kInk), "832");
  resume->rectTransform()->Stretch();
  // Pause and Resume are two labels on one button, switched by TogglePause. By now Resume is a
  // child as well, so this relies on the search meeting the pill's own label first; `true`
  // includes inactive children.
  popup->pauseLabel = pause->gameObject()->GetComponentInChildren<engine::Text>(true)->gameObject();
  popup->resumeLabel = resume->gameObject();
  resume->gameObject()->SetActive(false);
  pause->onClick.AddListener([popup] { popup->TogglePause(); });
  Pill("CopyAll", p, {kMargin + third + 20.0f, buttonsTop}, third, "833", "Copy all")
      ->onClick.AddListener([popup] { popup->CopyAll(); });
  engine::Button* close =
      LocalizedText::Attach(S::Pill("Close", p, "Close", S::kInk, S::kCard, 36.0f), "161");
  S::At(close, {kMargin + 2 * (third + 20.0f), buttonsTop}, {third, 90.0f});
  close->onClick.AddListener([popup] { popup->OnClose(); });
  return root->gameObject();
}

}  // namespace

void LogViewerPopup::Register() {
  PopupTemplates::Register("Popups/" + PopupNames::LogViewer, Build);
}

// Also recolours the tabs, so the accent follows the filter however the level was set. The loop
// stops at the shorter of the two lists and skips images that are gone.
void LogViewerPopup::SetMinimumLevel(LogLevel level) {
  filter_.minimum = level;
  for (std::size_t i = 0; i < levelTabs.size() && i < kLevelTabs.size(); ++i)
    if (engine::Image* tab = levelTabs[i].Get())
      tab->color = kLevelTabs[i].minimum == level ? S::kAccent : S::kLine;
  Refilter();
}

void LogViewerPopup::SetTextFilter(const std::string& text) {
  filter_.text = text;
  Refilter();
}

void LogViewerPopup::TogglePause() {
  paused_ = !paused_;
  engine::SetActive(pauseLabel, !paused_);
  engine::SetActive(resumeLabel, paused_);
  // On resuming, the lines that gathered in the ring during the pause come in at once instead of
  // at the next Update. With nothing new the list is left alone and keeps its scroll position.
  if (!paused_ && history_.Drain()) Refilter();
}

// Copies the whole history and ignores the filter, so the number reported is that of the kept
// lines, not of the shown ones. The message stays until the next Refilter writes the count again.
void LogViewerPopup::CopyAll() {
  // Said in the count's place: the toasts show under the popups' cards, which this one fills.
  const bool copied = DevClipboard::Copy(history_.AllText());
  if (count)
    count->SetText(copied ? Localization::Format("834", "{0} lines copied.", history_.Lines().size())
                          : std::string(Localization::Get("824", "The clipboard did not take the text.")));
}

int LogViewerPopup::GetNumberOfCells(engine::RecyclingListView&) {
  return static_cast<int>(shown_.size());
}

float LogViewerPopup::GetCellViewSize(engine::RecyclingListView&, int) {
  return LogRow::kHeight;
}

// The cast holds because cells under this identifier are made by LogRow::Build. An index outside
// shown_ still gets a row, but its text is not touched.
engine::RecyclingListCell* LogViewerPopup::GetCellView(engine::RecyclingListView& view, int index) {
  auto* row = static_cast<LogRow*>(view.DequeueCell(
      LogRow::kReuseIdentifier,
      [](engine::Transform* parent) -> engine::RecyclingListCell* { return LogRow::Build(parent); }));
  if (index >= 0 && index < static_cast<int>(shown_.size()))
    row->Show(*shown_[static_cast<std::size_t>(index)]);
  return row;
}

void LogViewerPopup::OnActived(const std::any& data) {
  Controller::OnActived(data);
  // The result can be ignored: SetMinimumLevel refilters in any case, which renews shown_ after
  // the drain and colours the tab of the level kept in filter_. This drain happens even when the
  // viewer was left paused.
  history_.Drain();
  SetMinimumLevel(filter_.minimum);
}

void LogViewerPopup::Update() {
  if (!paused_ && history_.Drain()) Refilter();
}

void LogViewerPopup::Refilter() {
  // Replaces all the old pointers, including those to lines the last drain dropped, before the
  // list reloads.
  shown_ = history_.Matching(filter_);
  if (count)
    count->SetText(Localization::Format("835", "{0} of {1} lines", shown_.size(), history_.Lines().size()));
  if (list) list->ReloadData(0.0f);  // the newest line in sight
}

}  // namespace game
