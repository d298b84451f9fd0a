/*
 * Builds the developer panel and carries out its actions. Register stores Build as the popup's
 * template; Build creates the DevPanelPopup on the root, lays out the controls and binds them to
 * its methods, and OnActived loads the stored switch states and address into them. Actions report
 * their outcome through Show, which writes the status label and the log. A catalogue is read
 * directly from disk or by a routine from the web, and both ways meet in ApplyCatalogue.
 */
#include "screens/developer/DevPanelPopup.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "data/config/DevSwitches.h"
#include "data/config/RemoteConfig.h"
#include "data/storage/FileHelper.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Saturating.h"
#include "platform/core/Scene.h"
#include "platform/net/HttpRequest.h"
#include "platform/storage/DiskFile.h"
#include "platform/storage/Settings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UIFactory.h"
#include "player/UserDataHelper.h"
#include "screens/developer/DevClipboard.h"
#include "screens/popups/OpenPopups.h"
#include "screens/popups/PopupFrame.h"
#include "session/l10n/Localization.h"
#include "session/l10n/LocalizedText.h"
#include "session/services/GameServices.h"
#include "shell/look/MenuStyle.h"
#include "shell/navigation/PopupController.h"
#include "shell/navigation/PopupNames.h"
#include "shell/navigation/PopupTemplates.h"
#include "shell/navigation/SceneConstant.h"
#include "shell/navigation/ScreenTransition.h"

namespace game {
namespace {

using engine::UIFactory;
using S = MenuStyle;

constexpr float kPanelWidth = 980.0f;
constexpr float kPanelHeight = 1560.0f;
constexpr float kMargin = 40.0f;
constexpr float kRowWidth = kPanelWidth - 2 * kMargin;
constexpr float kRowHeight = 96.0f;
constexpr float kButtonHeight = 100.0f;
// Three buttons and two gaps of 20 fill a row: (900 - 40) / 3 is about 286.7.
constexpr float kThird = (kRowWidth - 2 * 20.0f) / 3.0f;
constexpr double kCatalogueTimeoutSeconds = 10.0;  // a developer's export may be slow to start
constexpr const char* kFirstTimeTutorial = "first_time_tutorial";

bool IsWebAddress(const std::string& address) {
  return address.rfind("http://", 0) == 0 || address.rfind("https://", 0) == 0;
}

// Builds one switch row. The Toggle sits on the row's card rather than on the small box, and a
// change goes straight to DevSwitches.
engine::Toggle* SwitchRow(const std::string& name, engine::Transform* panel, float top,
                          const std::string& key, const std::string& label, DevSwitch which) {
  engine::Image* row = S::Card(name, panel, S::kPaper);
  S::At(row, {kMargin, top}, {kRowWidth, kRowHeight});
  engine::Text* text =
      LocalizedText::Attach(S::Label("Label", &row->transform(), label, 42.0f, S::kInk), key);
  text->alignment = engine::TextAnchor::MiddleLeft;
  S::At(text, {30.0f, 0.0f}, {kRowWidth - 170.0f, kRowHeight});
  engine::Image* box = S::Card("Box", &row->transform(), S::kCard);
  box->raycastTarget = false;
  S::At(box, {kRowWidth - 110.0f, 13.0f}, {70.0f, 70.0f});
  engine::Image* check =
      UIFactory::CreateImage("Check", &box->transform(), S::kInk, S::Picture("Art/UI/check"));
  engine::Image* ring =
      UIFactory::CreateImage("Ring", &box->transform(), S::kMuted, S::Picture("Art/UI/ring"));
  // Neither mark takes taps, so they do not block the row. The toggle shows the check when on and
  // the ring when off, both in the same spot.
  for (engine::Image* mark : {check, ring}) {
    mark->raycastTarget = false;
    mark->rectTransform()->Place({0.5f, 0.5f}, {0.0f, 0.0f}, {46.0f, 46.0f});
  }
  auto* toggle = row->gameObject()->AddComponent<engine::Toggle>();
  toggle->checkmark = check->gameObject();
  toggle->offGraphic = ring->gameObject();
  toggle->onValueChanged.AddListener([which](bool on) { DevSwitches::Set(which, on); });
  return toggle;
}

engine::Button* Action(const std::string& name, engine::Transform* panel, engine::Vector2 topLeft,
                       float width, const std::string& key, const std::string& label) {
  engine::Button* button = LocalizedText::Attach(S::Pill(name, panel, label, S::kLine, S::kInk, 34.0f), key);
  S::At(button, topLeft, {width, kButtonHeight});
  // A third of the row is narrow for some languages' labels: they shrink rather than run over.
  if (engine::Text* text = button->gameObject()->GetComponentInChildren<engine::Text>(true)) {
    // Wrapping is off so that best fit shrinks the label on one line instead of breaking it.
    text->wrap = false;
    text->bestFit = true;
    text->rectTransform()->Stretch(12.0f, 0.0f, 12.0f, 0.0f);
  }
  return button;
}

engine::InputField* AddressField(engine::Transform* panel, float top) {
  engine::Image* box = S::Card("CatalogueAddress", panel, S::kPaper);
  S::At(box, {kMargin, top}, {kRowWidth, kRowHeight});
  auto* field = box->gameObject()->AddComponent<engine::InputField>();
  engine::Text* placeholder = LocalizedText::Attach(
      S::Label("Placeholder", &box->transform(), "Catalogue address (URL or file)", 38.0f, S::kMuted), "806");
  placeholder->rectTransform()->Stretch(30.0f, 0.0f, 30.0f, 0.0f);
  placeholder->alignment = engine::TextAnchor::MiddleLeft;
  // The address is the developer's own text: shown as typed, shrunk to fit.
  engine::Text* typed = TextFromData::Mark(S::Label("Text", &box->transform(), "", 38.0f, S::kInk));
  // With rich text off, angle brackets in an address show as characters and are not read as tags.
  typed->richText = false;
  typed->bestFit = true;
  typed->alignment = engine::TextAnchor::MiddleLeft;
  typed->rectTransform()->Stretch(30.0f, 0.0f, 30.0f, 0.0f);
  field->placeholder = placeholder->gameObject();
  field->textComponent = typed;
  return field;
}

// Creates the popup under parent and returns its root. The listeners hold the raw popup pointer,
// which works because the component sits on the root above the buttons and goes when they go.
engine::GameObject* Build(engine::Transform* parent) {
  engine::RectTransform* root = PopupFrame::Root(PopupNames::DevPanel, parent);
  auto* popup = root->gameObject()->AddComponent<DevPanelPopup>();
  engine::Transform* p = &PopupFrame::Frame(root, popup, {kPanelWidth, kPanelHeight})->transform();
  S::CentreAt(LocalizedText::Attach(S::Label("Title", p, "<b>DEVELOPER</b>", 56.0f, S::kInk), "800"), 30.0f,
              {kRowWidth, 80.0f});

  // Each switch row starts 106 below the one before: 96 of height and a gap of 10. The last ends
  // at 544, 30 above the first buttons.
  popup->autoPlay = SwitchRow("AutoPlay", p, 130.0f, "801", "Automatic play", DevSwitch::AutoPlay);
  popup->adsOff = SwitchRow("AdsOff", p, 236.0f, "802", "Ads off", DevSwitch::AdsOff);
  popup->testMode = SwitchRow("TestMode", p, 342.0f, "803", "Test mode: no lock checks", DevSwitch::TestMode);
  popup->perfectBand = SwitchRow("PerfectBand", p, 448.0f, "804", "Perfect-tap band", DevSwitch::PerfectBand);

  // Left edges of the thirds: 40, about 346.7 and about 653.3. The last button ends at 940, which
  // leaves the right margin of 40.
  const float thirds[] = {kMargin, kMargin + kThird + 20.0f, kMargin + 2 * (kThird + 20.0f)};
  Action("Diamonds", p, {thirds[0], 574.0f}, kThird, "805", "+1,000 diamonds")->onClick.AddListener([popup] {
    popup->AddDiamonds();
  });
  Action("UnlockAll", p, {thirds[1], 574.0f}, kThird, "807", "Unlock all songs")
      ->onClick.AddListener([popup] { popup->UnlockEverySong(); });
  Action("ResetTutorial", p, {thirds[2], 574.0f}, kThird, "808", "Reset tutorial")
      ->onClick.AddListener([popup] { popup->ResetTutorial(); });

  popup->catalogueAddress = AddressField(p, 704.0f);
  Action("ReloadCatalogue", p, {kMargin, 820.0f}, kRowWidth, "809", "Reload catalogue")
      ->onClick.AddListener([popup] { popup->ReloadCatalogue(); });

  // Messages name files and carry the readers' own words: shown as they are.
  popup->status = TextFromData::Mark(S::Label("Status", p, "", 34.0f, S::kAccentInk));
  popup->status->richText = false;
  popup->status->wrap = true;
  S::At(popup->status.Get(), {kMargin, 940.0f}, {kRowWidth, 150.0f});

  Action("LogViewer", p, {thirds[0], 1110.0f}, kThird, "810", "Log viewer")->onClick.AddListener([popup] {
    popup->OpenLogViewer();
  });
  Action("TapSounds", p, {thirds[1], 1110.0f}, kThird, "811", "Tap sounds")->onClick.AddListener([popup] {
    popup->OpenScene(SceneConstant::TapSoundsTest);
  });
  Action("TempoPitch", p, {thirds[2], 1110.0f}, kThird, "812", "Tempo and pitch")
      ->onClick.AddListener([popup] { popup->OpenScene(SceneConstant::TempoPitchTest); });
  Action("CopyDataFolder", p, {kMargin, 1236.0f}, kRowWidth, "813", "Copy the data folder's path")
      ->onClick.AddListener([popup] { popup->CopyDataFolder(); });

  engine::Button* close = LocalizedText::Attach(S::Pill("Close", p, "Close", S::kInk, S::kCard), "161");
  S::CentreAt(close, 1400.0f, {400.0f, 120.0f});
  close->onClick.AddListener([popup] { popup->OnClose(); });
  return root->gameObject();
}

}  // namespace

void DevPanelPopup::Register() {
  PopupTemplates::Register("Popups/" + PopupNames::DevPanel, Build);
}

void DevPanelPopup::Open() {
  PopupController* popups = PopupController::Instance();
  if (!popups || IsPopupOpen(PopupNames::DevPanel)) return;
  popups->Popup(PopupNames::DevPanel);
}

void DevPanelPopup::OnActived(const std::any& data) {
  Controller::OnActived(data);
  // The toggles are set without notifying, since their listeners would otherwise write the values
  // just read back into DevSwitches.
  const std::pair<engine::Toggle*, DevSwitch> switches[] = {{autoPlay.Get(), DevSwitch::AutoPlay},
                                                            {adsOff.Get(), DevSwitch::AdsOff},
                                                            {testMode.Get(), DevSwitch::TestMode},
                                                            {perfectBand.Get(), DevSwitch::PerfectBand}};
  for (const auto& [toggle, which] : switches)
    if (toggle) toggle->SetIsOnWithoutNotify(DevSwitches::On(which));
  if (catalogueAddress) catalogueAddress->SetTextWithoutNotify(DevSwitches::CatalogueAddress());
  // Clears the result of an earlier action; an empty message is not logged.
  Show("");
}

void DevPanelPopup::AddDiamonds() {
  UserDataHelper* helper = UserDataHelper::instance;
  UserDataModel* record = UserDataHelper::CurrentRecord();
  if (!helper || !record)
    return Show(std::string(Localization::Get("814", "There is no player record yet.")));
  // The sum saturates, so a balance near the top of its type stops at the limit instead of
  // overflowing: 250 becomes 1250, and one at the limit stays there.
  record->diamond = engine::SaturatingAdd(record->diamond, kDiamondGift);
  helper->SaveLocal();
  if (GameServices::instance) GameServices::instance->UpdateGameProfile();
  Show(Localization::Format("815", "{0} diamonds now.", record->diamond));
}

void DevPanelPopup::UnlockEverySong() {
  UserDataHelper* helper = UserDataHelper::instance;
  UserDataModel* record = UserDataHelper::CurrentRecord();
  const GameServices* services = GameServices::instance;
  if (!helper || !record || !services)
    return Show(std::string(Localization::Get("814", "There is no player record yet.")));
  int unlocked = 0;
  for (const SongDataModel& song : services->catalogue.songs) {
    // Songs already bought are passed over, so they are not added to song_buy again and a second
    // run reports 0 songs.
    if (record->isSongBought(song.id)) continue;
    record->song_buy.push_back(song.id);
    ++unlocked;
  }
  helper->SaveLocal();  // once for the whole list
  GameServices::instance->UpdateGameProfile();
  Show(Localization::Format("816", "{0} songs unlocked.", unlocked));
}

void DevPanelPopup::ResetTutorial() {
  engine::Settings::DeleteKey(kFirstTimeTutorial);
  // The success message comes only after the save has worked; a failure shows its own error and is
  // logged as one.
  if (const engine::IoResult saved = engine::Settings::Save(); !saved)
    return Show(saved.error, engine::LogLevel::Error);
  Show(std::string(Localization::Get("817", "The first game's tutorial shows again.")));
}

void DevPanelPopup::ReloadCatalogue() {
  std::string address = catalogueAddress ? catalogueAddress->text() : std::string();
  // isspace needs a value in the range of unsigned char; a negative char, as in UTF-8 text, would
  // be undefined behaviour.
  const auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
  address.erase(address.begin(), std::find_if_not(address.begin(), address.end(), blank));
  // base() of the reverse search points just past the last non-blank, so " list.csv " becomes
  // "list.csv". An all-blank address is already empty here and stays so.
  address.erase(std::find_if_not(address.rbegin(), address.rend(), blank).base(), address.end());
  // Stored before the empty check, so clearing the field also clears the kept address, and an
  // address that fails to read is still kept for the next try.
  DevSwitches::SetCatalogueAddress(address);
  if (address.empty()) return Show(std::string(Localization::Get("818", "Enter a catalogue address first.")));
  if (!GameServices::instance) return;
  if (!IsWebAddress(address)) {
    const engine::FileReadResult read = engine::DiskFile::Read(address, engine::file_limits::kCatalogue);
    if (!read.bytes)
      return Show(Localization::Format("819", "The catalogue was not changed: {0}", read.error),
                  engine::LogLevel::Warning);
    return ApplyCatalogue(address, *read.bytes);
  }
  Show(std::string(Localization::Get("820", "Reading the catalogue…")));
  // Ends a web read still under way, so that an older reply cannot arrive later and replace the
  // newer catalogue.
  StopAllRoutines();  // a second tap asks again
  StartRoutine(ReadCatalogue(std::move(address)));
}

// Takes the address by value: the coroutine keeps its own copy across the wait, where a reference
// to the caller's string would dangle.
engine::Routine DevPanelPopup::ReadCatalogue(std::string address) {
  auto request = engine::HttpRequest::Get(address);
  request->SetWebOnly();
  request->SetTimeout(kCatalogueTimeoutSeconds);
  request->SetMaxBytes(engine::file_limits::kCatalogue.bytes);
  co_await *request;
  if (!request->succeeded()) {
    Show(Localization::Format("819", "The catalogue was not changed: {0}", request->error()),
         engine::LogLevel::Warning);
    co_return;
  }
  ApplyCatalogue(address, request->text());
}

// Common end of both ways of reading. ReplaceFromTable returns an empty string on success and
// otherwise the reason, in which case the replacement is not noted and the screen stays as it is.
void DevPanelPopup::ApplyCatalogue(const std::string& address, const std::string& text) {
  GameServices* services = GameServices::instance;
  if (!services) return;
  const std::string refused = services->catalogue.ReplaceFromTable(text, CurrentRemoteConfig()->tabConfig);
  if (!refused.empty()) {
    return Show(Localization::Format("819", "The catalogue was not changed: {0}", refused),
                engine::LogLevel::Warning);
  }
  DevSwitches::NoteCatalogueReplaced();
  const std::size_t count = services->catalogue.songs.size();
  Show(Localization::Format("821", "Catalogue reloaded: {0} songs.", count) + " (" + address + ")");
  // The lists on screen were built from the songs replaced: home is built again from the new ones.
  ScreenTransition* transition = ScreenTransition::Instance();
  // On the song list the same screen is reloaded in place; from anywhere else GoHome takes over.
  if (transition && transition->currentScene == SceneConstant::Songlist)
    transition->ReloadScreen(false);
  else
    services->GoHome();
}

void DevPanelPopup::OpenLogViewer() {
  if (PopupController* popups = PopupController::Instance()) popups->Popup(PopupNames::LogViewer);
}

void DevPanelPopup::OpenScene(const std::string& sceneName) {
  ScreenTransition* transition = ScreenTransition::Instance();
  // Checked before the popups close, so that an unknown scene name leaves the panel open to show
  // the message.
  if (!transition || !engine::SceneManager::HasScene(sceneName))
    return Show(Localization::Format("822", "There is no scene named {0}.", sceneName));
  // The popups close before the change, this panel among them, so none is left over the new scene.
  if (PopupController* popups = PopupController::Instance()) popups->forceCloseAllPopups();
  transition->ChangeScreen(sceneName, false);
}

void DevPanelPopup::CopyDataFolder() {
  const std::string folder = FileHelper::DataPath();
  // Without a system clipboard Copy writes to the run report and returns true, so the message
  // still says copied.
  if (DevClipboard::Copy(folder))
    Show(Localization::Format("823", "Copied: {0}", folder));
  else
    Show(std::string(Localization::Get("824", "The clipboard did not take the text.")));
}

// Reports an outcome to the label and, at the given level, to the log. The log line is written
// even when the label is gone, and an empty message only clears the label.
void DevPanelPopup::Show(const std::string& message, engine::LogLevel level) {
  if (status) status->SetText(message);
  if (!message.empty()) engine::Log::Write(level, "Developer panel: " + message);
}

}  // namespace game
