/*
 * Builds the practice dialog, gathers the player's settings in `choice` and starts the song with
 * them. OnActived resets everything and calls LoadBars, which requests the note file; ShowBars
 * turns its bytes into tile counts for the strip and sets the section. Later changes come back
 * from the strip through SetSection, and from the buttons and switches through their listeners.
 * StartClicked copies the result before the popup closes.
 */
#include "screens/practice/PracticePopup.h"

#include <fmt/format.h>

#include <exception>

#include "data/storage/EncryptHelper.h"
#include "data/storage/FileHelper.h"
#include "gameplay/notes/SongBars.h"
#include "gameplay/notes/TileSequenceBuilder.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/net/HttpRequest.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UIFactory.h"
#include "screens/popups/PopupFrame.h"
#include "screens/practice/BarStrip.h"
#include "session/l10n/Localization.h"
#include "session/l10n/LocalizedText.h"
#include "session/services/GameServices.h"
#include "shell/look/MenuStyle.h"
#include "shell/navigation/PopupController.h"
#include "shell/navigation/PopupTemplates.h"
#include "songs/download/WebRequest.h"

namespace game {
namespace {

using engine::UIFactory;
using S = MenuStyle;

constexpr float kPanelWidth = 960.0f;
constexpr float kMargin = 40.0f;
// 960 - 2 * 40 = 880, the width the rows share between the margins.
constexpr float kInner = kPanelWidth - 2.0f * kMargin;
constexpr float kStripHeight = 220.0f;

engine::Text* LeftLabel(const std::string& name, engine::Transform* p, const std::string& text,
                        const std::string& key, float top, float size, engine::Color color) {
  engine::Text* label = LocalizedText::Attach(S::Label(name, p, text, size, color), key);
  label->alignment = engine::TextAnchor::MiddleLeft;
  S::At(label, {kMargin, top}, {kInner, size * 1.5f});
  return label;
}

// A switch as one wide card: the label, and a box lit while on.
engine::Toggle* Switch(const std::string& name, engine::Transform* p, float top, const std::string& key,
                       const std::string& text) {
  engine::Image* row = S::Card(name, p, S::kPaper);
  S::At(row, {kMargin, top}, {kInner, 100.0f});
  engine::Text* label =
      LocalizedText::Attach(S::Label("Label", &row->transform(), text, 44.0f, S::kInk), key);
  label->alignment = engine::TextAnchor::MiddleLeft;
  // The label and both boxes let taps through to the row, which carries the Toggle, so the whole
  // card acts as the switch.
  label->raycastTarget = false;
  S::At(label, {30.0f, 0.0f}, {kInner - 160.0f, 100.0f});
  engine::Image* off = S::Card("Off", &row->transform(), S::kLine);
  engine::Image* on = S::Card("On", &row->transform(), S::kAccent);
  for (engine::Image* box : {off, on}) {
    box->raycastTarget = false;
    // Both boxes take the same place, as they are the two faces of one state.
    S::At(box, {kInner - 110.0f, 15.0f}, {80.0f, 70.0f});
  }
  auto* toggle = row->gameObject()->AddComponent<engine::Toggle>();
  toggle->checkmark = on->gameObject();
  toggle->offGraphic = off->gameObject();
  return toggle;
}

engine::GameObject* Build(engine::Transform* parent) {
  engine::RectTransform* root = PopupFrame::Root(PracticePopup::kName, parent);
  auto* popup = root->gameObject()->AddComponent<PracticePopup>();
  engine::Transform* p = &PopupFrame::Frame(root, popup, {kPanelWidth, 1260.0f})->transform();
  // Bold by style: the text comes from the table's plain "Practice", shared with the song cell's button.
  engine::Text* title = LocalizedText::Attach(S::Label("Title", p, "Practice", 64.0f, S::kInk), "730");
  title->fontStyle = engine::FontStyle::Bold;
  S::CentreAt(title, 40.0f, {kInner, 90.0f});

  LeftLabel("SpeedLabel", p, "<b>Speed</b>", "731", 150.0f, 44.0f, S::kInk);
  // The + 1 counts both ends of the range: 50 to 100 in steps of 10 makes 50 / 10 + 1 = 6 buttons.
  const int steps = (PracticeChoice::kMaxSpeedPercent - PracticeChoice::kMinSpeedPercent) /
                        PracticeChoice::kSpeedStepPercent +
                    1;
  // Six buttons have five gaps of 20 between them, so each is (880 - 100) / 6 = 130 wide.
  const float width = (kInner - 20.0f * static_cast<float>(steps - 1)) / static_cast<float>(steps);
  for (int i = 0; i < steps; ++i) {
    const int percent = PracticeChoice::kMinSpeedPercent + i * PracticeChoice::kSpeedStepPercent;
    engine::Button* speed =
        S::Pill("Speed" + std::to_string(percent), p, fmt::format("{}%", percent), S::kLine, S::kInk, 40.0f);
    S::At(speed, {kMargin + static_cast<float>(i) * (width + 20.0f), 220.0f}, {width, 100.0f});
    // A number, the same in every language.
    TextFromData::Mark(speed->gameObject()->GetComponentInChildren<engine::Text>(true));
    speed->onClick.AddListener([popup, percent] { popup->SetSpeed(percent); });
    // Added in order of rising speed; SetSpeed works out each button's percentage from its index
    // here.
    popup->speedButtons.push_back(speed->GetComponent<engine::Image>());
  }

  LeftLabel("SectionLabel", p, "<b>Section</b>", "732", 370.0f, 44.0f, S::kInk);
  popup->sectionText = TextFromData::Mark(S::Label("Bars", p, "", 40.0f, S::kMuted));
  popup->sectionText->alignment = engine::TextAnchor::MiddleRight;
  // Same top and height as the heading (44 * 1.5 = 66), so the right-aligned range stands level
  // with it.
  S::At(popup->sectionText, {kMargin, 370.0f}, {kInner, 66.0f});
  engine::Image* back = S::Card("StripBack", p, S::kPaper);
  S::At(back, {kMargin, 450.0f}, {kInner, kStripHeight + 20.0f});
  back->raycastTarget = false;
  engine::RectTransform* stripRect = UIFactory::CreateRect("Strip", p);
  S::At(stripRect, {kMargin + 10.0f, 460.0f}, {kInner - 20.0f, kStripHeight});
  popup->strip = stripRect->gameObject()->AddComponent<BarStrip>();
  popup->strip->onChanged = [popup](int a, int b) { popup->SetSection(a, b); };
  popup->statusText = TextFromData::Mark(S::Label("Status", p, "", 36.0f, S::kMuted));
  popup->statusText->wrap = true;
  S::At(popup->statusText, {kMargin, 690.0f}, {kInner, 100.0f});

  popup->loopToggle = Switch("Loop", p, 810.0f, "735", "Loop the section");
  popup->loopToggle->onValueChanged.AddListener([popup](bool on) { popup->choice.loop = on; });
  popup->waitToggle = Switch("Wait", p, 930.0f, "736", "Wait for each tap");
  popup->waitToggle->onValueChanged.AddListener([popup](bool on) { popup->choice.wait = on; });

  engine::Button* close = LocalizedText::Attach(S::Pill("Close", p, "Close", S::kLine, S::kInk), "737");
  S::At(close, {kMargin, 1100.0f}, {(kInner - 40.0f) / 2.0f, 120.0f});
  close->onClick.AddListener([popup] { popup->OnClose(); });
  engine::Button* start = LocalizedText::Attach(S::Pill("Start", p, "Start", S::kAccent, S::kInk), "738");
  // Each button is (880 - 40) / 2 = 420 wide. Start begins at 40 + 460 = 500 and ends at 920,
  // exactly at the right margin.
  S::At(start, {kMargin + (kInner + 40.0f) / 2.0f, 1100.0f}, {(kInner - 40.0f) / 2.0f, 120.0f});
  start->onClick.AddListener([popup] { popup->StartClicked(); });
  return root->gameObject();
}

// An absent text, an empty one and one of white space alone all count as blank.
bool IsBlank(const std::optional<std::string>& text) {
  return !text || text->find_first_not_of(" \t\r\n\v\f") == std::string::npos;
}

}  // namespace

void PracticePopup::Register() {
  PopupTemplates::Register("Popups/" + kName, Build);
}

void PracticePopup::Open(const SongDataModel& song, const std::string& from) {
  if (PopupController* popups = PopupController::Instance())
    popups->Popup(kName, PracticePopupData{song, from});
}

void PracticePopup::OnActived(const std::any& data) {
  Controller::OnActived(data);
  const auto* given = std::any_cast<PracticePopupData>(&data);
  // Without a song there is nothing to load or play, so the popup closes before touching data_ or
  // choice.
  if (!given) {
    engine::Log::Error("Practice: opened without a song");
    OnClose();
    return;
  }
  data_ = *given;
  // A fresh choice for each opening, so the last song's section and switches do not carry over.
  choice = PracticeChoice();
  SetSpeed(choice.speedPercent);
  // Set without notifying, since the listeners would only write back into the choice just reset.
  if (loopToggle) loopToggle->SetIsOnWithoutNotify(false);
  if (waitToggle) waitToggle->SetIsOnWithoutNotify(false);
  // With no bars in the strip, ShowSection leaves the range blank until the new song's bars
  // arrive.
  if (strip) strip->SetBars({});
  ShowSection();
  // Has to come last: without a WebRequest it calls ShowBars before returning, and the resets
  // above would then overwrite the outcome.
  LoadBars();
}

void PracticePopup::SetSpeed(int percent) {
  // The buttons are compared with the snapped value, not the requested one, so the lit button
  // agrees with the speed that will be played.
  choice.speedPercent = PracticeChoice::SnapSpeed(percent);
  for (std::size_t i = 0; i < speedButtons.size(); ++i) {
    // Turns the index back into a percentage: button 3 stands for 50 + 3 * 10 = 80.
    const int shown =
        PracticeChoice::kMinSpeedPercent + static_cast<int>(i) * PracticeChoice::kSpeedStepPercent;
    speedButtons[i]->color = shown == choice.speedPercent ? S::kAccent : S::kLine;
  }
}

void PracticePopup::SetSection(int a, int b) {
  choice.barA = a;
  choice.barB = b;
  ShowSection();
}

void PracticePopup::ShowSection() {
  if (!sectionText) return;
  if (!strip || strip->Count() == 0) {
    sectionText->SetText("");
    return;
  }
  // Bars are stored from 0 and shown from 1, and an unset barB means the last bar. With barA 3, no
  // barB and 16 bars, the text reads "Bars 4–16".
  const int a = choice.barA + 1;
  const int b = choice.barB.value_or(strip->Count() - 1) + 1;
  sectionText->SetText(a == b ? Localization::Format("733", "Bar {0}", a)
                              : Localization::Format("734", "Bars {0}–{1}", a, b));
}

void PracticePopup::LoadBars() {
  if (statusText) statusText->SetText(std::string(Localization::Get("739", "Reading the song…")));
  // Numbers this request so that earlier answers become stale. If one song took number 1 and the
  // next took 2, a late answer to the first no longer matches request_ and is dropped.
  const int request = ++request_;
  const std::string key = WebRequest::CacheKey(data_.song);
  const std::string fileName = WebRequest::CombineFileSong(key, "mid");
  // The built-in copy, when the cache has none yet, as the play scene would take it.
  if (!WebRequest::IsFileExist(fileName) && GameServices::instance)
    if (const TextAsset* embed = GameServices::instance->TryGetEmbedData(fileName);
        embed && !embed->bytes.empty())
      WebRequest::SaveFile(embed->bytes, fileName);
  if (!WebRequest::instance) {
    // Empty bytes take the failure path in ShowBars, which replaces the "Reading the song…"
    // status.
    ShowBars({});
    return;
  }
  engine::Ref<PracticePopup> self(this);
  WebRequest::instance->OnRequestFile(
      data_.song.urlMidiFile.value_or(""), key, "mid", nullptr,
      [self, request](const std::shared_ptr<WebRequest::RequestResult>& result) {
        // The reference covers a popup destroyed in the meantime, the number one that has been
        // opened again for another song.
        if (!self || self->request_ != request) return;
        // A missing result or request becomes an empty vector, which ShowBars treats as a failure.
        self->ShowBars(result && result->request ? result->request->bytes() : std::vector<std::uint8_t>());
      },
      "", false);
}

// Reasons for failure are collected in one string, so that the log entry and the player's message
// are written in one place; an empty string means go on. On failure `choice` is left as it was,
// without a section taken from the bars.
void PracticePopup::ShowBars(const std::vector<std::uint8_t>& fileBytes) {
  std::string failure = fileBytes.empty() ? "the note file could not be had" : "";
  TileSequenceBuilder builder;
  if (failure.empty()) {
    // The request names the file "mid" whatever its source, so the song's own address has to tell
    // whether the bytes are encrypted: ".inc" ones are decrypted before parsing.
    const std::string ext = FileHelper::GetExtension(data_.song.urlMidiFile.value_or(""));
    // An exception from decrypting or parsing must not escape into the download callback; its text
    // becomes the failure reason instead.
    try {
      const std::vector<std::uint8_t> bytes = ext == ".inc" ? EncryptHelper::Decrypt(fileBytes) : fileBytes;
      if (!builder.OnInitMidiFile(bytes, data_.song.tickPerTile, IsBlank(data_.song.urlSongFile), ext))
        failure = builder.LastError();
    } catch (const std::exception& e) {
      failure = e.what();
    }
  }
  if (!failure.empty()) {
    engine::Log::Error("Practice: the bars of song " + std::to_string(data_.song.id) +
                       " cannot be shown: " + failure);
    if (statusText)
      statusText->SetText(std::string(
          Localization::Get("740", "The song's bars could not be read: the whole song will be practised.")));
    return;
  }
  const SongBars bars(builder.list_group_notes, builder.bpm, builder.beatsPerBar);
  if (strip) strip->SetBars(bars.TilesPerBar());
  // SetBars selects the whole song without calling onChanged, so the same section is written here
  // by hand. For 16 bars that is 0 to 15.
  choice.barA = 0;
  choice.barB = bars.Count() - 1;
  if (statusText)
    statusText->SetText(
        std::string(Localization::Get("741", "Tap or drag over the bars to choose a section.")));
  ShowSection();
}

void PracticePopup::StartClicked() {
  PopupController* popups = PopupController::Instance();
  GameServices* services = GameServices::instance;
  if (!popups || !services) return;
  // Copied to locals because the popup and its members may be gone when the close callback runs;
  // the lambda therefore captures nothing of `this`.
  const SongDataModel song = data_.song;
  const std::string from = data_.from;
  const PracticeChoice chosen = choice;
  popups->Close(true, [song, from, chosen] {
    // Looked up again, as the check above was made before the popup closed.
    if (GameServices::instance)
      GameServices::instance->PlayGame(song, GameMode::Normal, "practice", from, chosen);
  });
}

}  // namespace game
