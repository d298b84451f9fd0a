/*
 * Lays out the settings panel and keeps its switches and sign-in button in step with the stored
 * state. OnActived copies the stored values into the toggles at each opening, and the toggles'
 * listeners write the player's changes back. Signing in, signing out and deleting the account go
 * through UserDataHelper and finish later, with other popups shown in between. Their answers may
 * therefore find this popup closed or destroyed, so they hold a checked Ref or nothing of it, and
 * close other popups by name only while those are open.
 */
#include "screens/popups/SettingPopup.h"

#include <fmt/format.h>

#include "gameplay/score/HitErrorBar.h"
#include "gameplay/tiles/Haptic.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/storage/AppInfo.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/MultiStateVisual.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UIFactory.h"
#include "player/UserDataHelper.h"
#include "screens/calibration/CalibrationScreen.h"
#include "screens/popups/ConfirmPopup.h"
#include "screens/popups/GameConstant.h"
#include "screens/popups/OpenPopups.h"
#include "screens/popups/PageLink.h"
#include "screens/popups/PopupFrame.h"
#include "screens/popups/ViewProfile.h"
#include "session/l10n/Localization.h"
#include "session/l10n/LocalizedText.h"
#include "session/services/GameServices.h"
#include "session/soundfx/BgSongSetting.h"
#include "session/soundfx/SoundFx.h"
#include "shell/look/MenuStyle.h"
#include "shell/navigation/PopupController.h"
#include "shell/navigation/PopupNames.h"
#include "shell/navigation/PopupTemplates.h"
#include "shell/navigation/ScreenTransition.h"

namespace game {
namespace {

using engine::UIFactory;
using S = MenuStyle;

constexpr float kPanelWidth = 940.0f;
// The two timing rows (the hit-error bar's switch, calibration) push the account rows down by kTimingRows.
constexpr float kTimingRows = 260.0f;
// 1280 + 260 = 1540. The controls below the timing rows add kTimingRows to their own top, so
// changing that constant moves them and the panel's lower edge together.
constexpr float kPanelHeight = 1280.0f + kTimingRows;
constexpr float kMargin = 50.0f;
constexpr float kRowWidth = kPanelWidth - 2 * kMargin;
constexpr float kRowHeight = 110.0f;
constexpr float kAccountFont = 46.0f;  // "Eliminar cuenta" fits its half row

// Null while no popup controller exists, so callers check the result or ask IsPopupOpen first.
PopupController* Popups() {
  return PopupController::Instance();
}

// The back key may have closed the popup while its answer was awaited; closing it again would hide
// it a second time.
void CloseIfOpen(const std::string& name, bool animated) {
  // IsPopupOpen is false when there is no controller, so Popups() can be used here without another
  // check.
  if (IsPopupOpen(name)) Popups()->Close(name, animated, nullptr);
}

void Notice(const std::string& message) {
  ConfirmPopup::ShowNotice(std::string(Localization::Get("622", SettingPopup::kNotice)), message);
}

// A switch row: the label on the left, on the right a box showing a check while on and a ring while
// off. Returns the box's mark pictures through `check` and `ring`.
engine::Image* SwitchRow(const std::string& name, engine::Transform* panel, float top, const std::string& key,
                         const std::string& label, engine::Image** check, engine::Image** ring) {
  // The card itself stays the touch target, so the whole row acts as the switch, not just the box.
  engine::Image* row = S::Card(name, panel, S::kPaper);
  S::At(row, {kMargin, top}, {kRowWidth, kRowHeight});
  engine::Text* text =
      LocalizedText::Attach(S::Label("Label", &row->transform(), label, 48.0f, S::kInk), key);
  text->alignment = engine::TextAnchor::MiddleLeft;
  S::At(text, {40.0f, 0.0f}, {kRowWidth - 200.0f, kRowHeight});
  engine::Image* box = S::Card("Box", &row->transform(), S::kCard);
  box->raycastTarget = false;
  // The row is 840 wide, so the box runs from 714 to 800 and leaves 40 at the right; 12 above and
  // below centres its 86 in the row's 110.
  S::At(box, {kRowWidth - 126.0f, 12.0f}, {86.0f, 86.0f});
  *check = UIFactory::CreateImage("Check", &box->transform(), S::kInk, S::Picture("Art/UI/check"));
  *ring = UIFactory::CreateImage("Ring", &box->transform(), S::kInk, S::Picture("Art/UI/ring"));
  // Neither mark takes touches, and both sit centred in the same spot, so the caller must see to
  // it that only one shows at a time.
  for (engine::Image* mark : {*check, *ring}) {
    mark->raycastTarget = false;
    mark->rectTransform()->Place({0.5f, 0.5f}, {0.0f, 0.0f}, {56.0f, 56.0f});
  }
  return row;
}

engine::Toggle* ToggleRow(const std::string& name, engine::Transform* panel, float top,
                          const std::string& key, const std::string& label) {
  engine::Image* check = nullptr;
  engine::Image* ring = nullptr;
  engine::Image* row = SwitchRow(name, panel, top, key, label, &check, &ring);
  auto* toggle = row->gameObject()->AddComponent<engine::Toggle>();
  // The toggle swaps the two marks itself: the check is its graphic for on, the ring its graphic
  // for off.
  toggle->checkmark = check->gameObject();
  toggle->offGraphic = ring->gameObject();
  return toggle;
}

// The menu music's row: its switch keeps "CACHING_BG_SONG" itself and shows its state by picture.
void MusicRow(engine::Transform* panel, float top) {
  engine::Image* check = nullptr;
  engine::Image* ring = nullptr;
  engine::Image* row = SwitchRow("MenuMusic", panel, top, "613", "Menu music", &check, &ring);
  // BgSongSetting changes the sprite of a single image, so the separate ring object must go or it
  // would stay drawn over the check. The ring picture comes back below as the `off` sprite.
  engine::GameObject::Destroy(ring->gameObject());
  auto* music = row->gameObject()->AddComponent<BgSongSetting>();
  music->img = check;
  // The check image was created with the "on" picture, so its sprite is taken from there before
  // the setting can replace it.
  music->on = check->sprite;
  music->off = S::Picture("Art/UI/ring");
  row->gameObject()->AddComponent<engine::Button>()->onClick.AddListener([music] { music->OnClick(); });
}

// Places one of the three links of the bottom row; only `left` differs. At 50, 337 and 624, each
// 266 wide, they leave gaps of 21, and the last ends at 890, the panel's right margin.
engine::Button* Link(const std::string& name, engine::Transform* panel, float left, const std::string& key,
                     const std::string& label) {
  engine::Button* link = LocalizedText::Attach(S::Pill(name, panel, label, S::kLine, S::kInk, 40.0f), key);
  S::At(link, {left, 910.0f + kTimingRows}, {266.0f, 100.0f});
  return link;
}

void Profile(engine::Transform* panel) {
  engine::Button* row = UIFactory::CreateButton("Profile", panel, "", {}, S::kPaper);
  // The button starts as a plain coloured rectangle; the rounded picture must be sliced so that
  // its corners keep their shape when stretched to 840 by 170.
  row->GetComponent<engine::Image>()->sprite = S::Rounded();
  row->GetComponent<engine::Image>()->type = engine::Image::Type::Sliced;
  S::At(row, {kMargin, 150.0f}, {kRowWidth, 170.0f});
  // ViewProfile fills the initial and the name, which are created empty here. The row's tap also
  // goes to that component and not to SettingPopup's method of the same name.
  auto* view = row->gameObject()->AddComponent<ViewProfile>();
  engine::Image* disc =
      UIFactory::CreateImage("Avatar", &row->transform(), S::kAccent, S::Picture("Art/UI/circle"));
  disc->raycastTarget = false;
  S::At(disc, {20.0f, 20.0f}, {130.0f, 130.0f});
  view->avatarInitial = TextFromData::Mark(S::Label("Initial", &disc->transform(), "", 64.0f, S::kInk));
  view->avatarInitial->fontStyle = engine::FontStyle::Bold;
  view->nameTxt = TextFromData::Mark(S::Label("Name", &row->transform(), "", 48.0f, S::kInk));
  view->nameTxt->fontStyle = engine::FontStyle::Bold;
  view->nameTxt->alignment = engine::TextAnchor::MiddleLeft;
  view->nameTxt->bestFit = true;  // a long account name shrinks rather than leaving the card
  // The text starts right of the avatar at 180 and is 630 wide, so it ends at 810, 30 short of the
  // card's edge. Best fit shrinks long names to this width.
  S::At(view->nameTxt.Get(), {180.0f, 20.0f}, {kRowWidth - 210.0f, 130.0f});
  row->onClick.AddListener([view] { view->BtnLoginFB_Click(); });
}

// Adds the controller before the frame and the rows, because the frame writes into it and the
// listeners below capture its pointer. Those listeners live on children of the same root as the
// popup they call.
engine::GameObject* Build(engine::Transform* parent) {
  engine::RectTransform* root = PopupFrame::Root(PopupNames::Setting, parent);
  auto* popup = root->gameObject()->AddComponent<SettingPopup>();
  engine::Transform* p = &PopupFrame::Frame(root, popup, {kPanelWidth, kPanelHeight})->transform();
  S::CentreAt(LocalizedText::Attach(S::Label("Title", p, "<b>SETTINGS</b>", 60.0f, S::kInk), "610"), 40.0f,
              {kRowWidth, 90.0f});
  Profile(p);

  // The switch rows start 130 apart (350, 480, 610, 740): 110 of row and 20 of gap. A new row has
  // to shift all that follow and be added to the panel height.
  popup->soundToggle = ToggleRow("Sound", p, 350.0f, "611", "Sound");
  popup->soundToggle->onValueChanged.AddListener([popup](bool on) { popup->OnToggleSoundClicked(on); });
  popup->hapticToggle = ToggleRow("Vibration", p, 480.0f, "612", "Vibration");
  popup->hapticToggle->onValueChanged.AddListener([popup](bool on) { popup->OnToggleHapticClicked(on); });
  MusicRow(p, 610.0f);
  popup->hitErrorBarToggle = ToggleRow("HitErrorBar", p, 740.0f, "756", "Hit-error bar");
  // The hit-error bar's switch needs nothing from the popup, so its listener calls the setting's
  // owner directly.
  popup->hitErrorBarToggle->onValueChanged.AddListener([](bool on) { HitErrorBar::SwitchOn(on); });
  engine::Button* calibrate = LocalizedText::Attach(
      S::Pill("Calibrate", p, "Calibrate timing", S::kGold, S::kInk, kAccountFont), "757");
  S::At(calibrate, {kMargin, 870.0f}, {kRowWidth, 110.0f});
  calibrate->onClick.AddListener([popup] { popup->OnCalibrateClicked(); });

  engine::Button* signIn =
      LocalizedText::Attach(S::Pill("Facebook", p, "Sign in", S::kAccent, S::kInk, kAccountFont), "614");
  S::At(signIn, {kMargin, 760.0f + kTimingRows}, {410.0f, 120.0f});
  engine::Text* signOut = LocalizedText::Attach(
      S::Label("SignedIn", &signIn->transform(), "<b>Sign out</b>", kAccountFont, S::kInk), "615");
  auto* fb = signIn->gameObject()->AddComponent<engine::MultiStateVisual>();
  // The pill's own label serves as the signed-out text, and the label added above as the signed-in
  // one. Their order gives the indices OnGameProfileChange uses: 0 signed out, 1 signed in.
  fb->AddState("signedOut", {signIn->gameObject()->GetComponentInChildren<engine::Text>(true)->gameObject()});
  fb->AddState("signedIn", {signOut->gameObject()});
  popup->fb = fb;
  signIn->onClick.AddListener([popup] { popup->BtnLoginFB_Click(); });
  // Apple's button shares the sign-in button's place: the popup hides it every time it opens, as
  // this desktop has no Apple sign-in.
  popup->apple =
      LocalizedText::Attach(S::Pill("Apple", p, "Sign in with Apple", S::kInk, S::kCard, 44.0f), "616");
  S::At(popup->apple.Get(), {kMargin, 760.0f + kTimingRows}, {410.0f, 120.0f});
  popup->apple->onClick.AddListener([popup] { popup->BtnLoginApple_Click(); });
  engine::Button* remove = LocalizedText::Attach(
      S::Pill("DeleteAccount", p, "Delete account", S::kLine, S::kInk, kAccountFont), "617");
  // The left edge is 940 - 50 - 410 = 480, which leaves 20 beside the sign-in button ending at
  // 460.
  S::At(remove, {kPanelWidth - kMargin - 410.0f, 760.0f + kTimingRows}, {410.0f, 120.0f});
  remove->onClick.AddListener([popup] { popup->BtnDeleteAccount_Click(); });

  Link("Privacy", p, kMargin, "618", "Privacy")->onClick.AddListener([popup] { popup->OnPrivacyClicked(); });
  Link("Terms", p, kMargin + 287.0f, "619", "Terms")->onClick.AddListener([popup] {
    popup->OnTermClicked();
  });
  Link("Rate", p, kMargin + 574.0f, "620", "Rate us")->onClick.AddListener([popup] {
    popup->OnRateClicked();
  });

  popup->versionText = TextFromData::Mark(S::Label("Version", p, "", 36.0f, S::kMuted));
  S::CentreAt(popup->versionText.Get(), 1040.0f + kTimingRows, {kRowWidth, 60.0f});
  engine::Button* close = LocalizedText::Attach(S::Pill("Close", p, "Close", S::kInk, S::kCard), "161");
  S::CentreAt(close, 1120.0f + kTimingRows, {400.0f, 120.0f});
  close->onClick.AddListener([popup] { popup->OnClose(); });
  return root->gameObject();
}

}  // namespace

void SettingPopup::Register() {
  PopupTemplates::Register("Popups/" + PopupNames::Setting, Build);
}

void SettingPopup::Awake() {
  // Keeps the sign-in label current when the profile changes while the popup exists. The
  // subscription is made once, in Awake, so reopening the popup does not add a second one.
  profileChanged_ = GameServices::OnGameProfileChange.Subscribe(this, [this] { OnGameProfileChange(); });
}

void SettingPopup::OnEnable() {
  if (apple) apple->gameObject()->SetActive(false);
  // The label is also refreshed on enabling, so it is right without waiting for a change to be
  // announced.
  OnGameProfileChange();
}

void SettingPopup::OnActived(const std::any& data) {
  Controller::OnActived(data);
  if (versionText) versionText->SetText(fmt::format("v{0}", engine::AppInfo::Version()));
  // The toggles are set without notifying: otherwise merely opening the settings would run the
  // listeners and write each value back as if the player had changed it.
  if (soundToggle) soundToggle->SetIsOnWithoutNotify(SoundFx::IsEnableSound());
  if (hapticToggle) hapticToggle->SetIsOnWithoutNotify(Haptic::IsEnable());
  if (hitErrorBarToggle) hitErrorBarToggle->SetIsOnWithoutNotify(HitErrorBar::IsSwitchedOn());
}

void SettingPopup::OnGameProfileChange() {
  const UserDataHelper* helper = UserDataHelper::instance;
  // Without a player record the button shows "Sign in", the same as for a player who is signed
  // out.
  const bool facebook = helper && helper->IsLogin();
  engine::Log::Info(fmt::format("FB : {0}", facebook));
  engine::Log::Info(fmt::format("Apple : {0}", helper && helper->IsAppleLogin()));
  // Only the Facebook state picks the label; an Apple sign-in is logged but leaves it at "Sign
  // in".
  if (fb) fb->SetState(facebook ? 1 : 0);
}

// One button serves both directions: a signed-in player is asked to confirm signing out, anyone
// else starts signing in. A missing player record is answered at once as a failed sign-in, before
// any spinner is opened.
void SettingPopup::BtnLoginFB_Click() {
  UserDataHelper* helper = UserDataHelper::instance;
  const std::string failed(Localization::Get("25", "Login Facebook Fail!"));
  if (!helper) {
    OnFBLogin(false, failed);
    return;
  }
  if (helper->IsLogin()) {
    ShowPopupConfirmLogOut([](bool yes) {
      // The record is fetched again when the answer comes, since the question may stay open for a
      // while and the earlier pointer might no longer hold.
      if (yes && UserDataHelper::instance) UserDataHelper::instance->LogOutFB();
    });
    return;
  }
  if (PopupController* popups = Popups()) popups->Popup(PopupNames::Loading);
  // The answer can arrive after this popup is destroyed, so the callback keeps a Ref and checks
  // it. The failure text is copied in because this function's local is gone by then.
  engine::Ref<SettingPopup> self = this;
  helper->LogInWithFacebook([self, failed](bool success) {
    // The spinner is closed before the popup is checked, so it goes away even when the settings no
    // longer exist.
    CloseIfOpen(PopupNames::Loading, false);
    if (SettingPopup* popup = self.Get()) popup->OnFBLogin(success, failed);
  });
}

void SettingPopup::BtnLoginApple_Click() {
  UserDataHelper* helper = UserDataHelper::instance;
  const std::string failed(Localization::Get("625", kAppleFail));
  // Signing out is checked first and needs a record; a missing one falls through to the failure
  // notice below. Unlike the Facebook path, this one opens no spinner, so its callback has none to
  // close.
  if (helper && helper->IsAppleLogin()) {
    ShowPopupConfirmLogOut([](bool yes) {
      if (yes && UserDataHelper::instance) UserDataHelper::instance->LogOutApple();
    });
    return;
  }
  engine::Log::Info("apple login click");
  if (!helper) {
    OnFBLogin(false, failed);
    return;
  }
  engine::Ref<SettingPopup> self = this;
  helper->LogInWithApple([self, failed](bool success) {
    if (SettingPopup* popup = self.Get()) popup->OnFBLogin(success, failed);
  });
}

// Both sign-in paths end here. Success closes the settings if they are still open; failure leaves
// them as they are and shows `message`, which is not used on success.
void SettingPopup::OnFBLogin(bool isSuccess, const std::string& message) {
  engine::Log::Info(fmt::format("Facebook res : {0}", isSuccess));
  if (isSuccess)
    CloseIfOpen(SceneName(), doAnimation);
  else
    Notice(message);
}

// `callback` gets the player's answer later, from the confirm popup. Without a popup controller no
// question is asked and the callback is never called, so nobody is signed out.
void SettingPopup::ShowPopupConfirmLogOut(std::function<void(bool)> callback) {
  if (PopupController* popups = Popups())
    popups->Popup(PopupNames::Confirm, ConfirmPopupData(std::string(Localization::Get("622", kNotice)),
                                                        std::string(Localization::Get("623", MessageLogout)),
                                                        std::move(callback), true));
}

void SettingPopup::BtnDeleteAccount_Click() {
  const UserDataHelper* helper = UserDataHelper::instance;
  // Either kind of sign-in is enough to go on. With neither, or with no record, a notice explains
  // it and the delete question is not opened.
  if (!helper || (!helper->IsLogin() && !helper->IsAppleLogin())) {
    Notice(std::string(Localization::Get("624", kNotSignedIn)));
    return;
  }
  if (PopupController* popups = Popups())
    popups->Popup(PopupNames::DeleteAccount, ConfirmPopupData(std::string(Localization::Get("622", kNotice)),
                                                              "", OnDeleteAnswered, true));
}

// Static and holding nothing of the popup: the delete completes even when the settings were closed
// in the meantime, and the spinner and the question close all the same.
void SettingPopup::OnDeleteAnswered(bool confirmed) {
  // Declining starts no deletion and opens no spinner.
  if (!confirmed) return;
  PopupController* popups = Popups();
  UserDataHelper* helper = UserDataHelper::instance;
  if (!helper) {
    engine::Log::Error("No player record to delete");
    // No spinner has been opened on this path, so only the question is left to close.
    CloseIfOpen(PopupNames::DeleteAccount, true);
    return;
  }
  // The spinner opens before the delete starts, so it is already up if the callback comes straight
  // away.
  if (popups) popups->Popup(PopupNames::Loading);
  helper->DeleteDataOnParse([] {
    // On unscaled time: a paused game must not keep the spinner up.
    engine::Tween::DelayedCall(kDeleteSettleSeconds, [] {
      // Both names are checked when the delay ends, as the back key may have closed either by
      // then. The spinner vanishes at once, then the question leaves with its animation.
      CloseIfOpen(PopupNames::Loading, false);
      CloseIfOpen(PopupNames::DeleteAccount, true);
    }).SetUpdate(true);
  });
}

void SettingPopup::OnPrivacyClicked() {
  // The result is not needed here, as PageLink logs a failure and enters it in the run report
  // itself.
  PageLink::Open(GameConstant::privacyURL());
}

void SettingPopup::OnTermClicked() {
  PageLink::Open(GameConstant::termsofUseURL());
}

void SettingPopup::OnRateClicked() {
  // Unlike the rating popup, this does not write KeyRate, so a visit to the store from the
  // settings does not count as having rated.
  PageLink::Open(GameConstant::GoogleURL());
}

void SettingPopup::OnToggleSoundClicked(bool value) {
  SoundFx::SetIsEnableSound(value);
}

void SettingPopup::OnToggleHapticClicked(bool value) {
  Haptic::SetIsEnable(value);
}

void SettingPopup::OnCalibrateClicked() {
  // The popup is told to close before the screen changes. Without a ScreenTransition it just
  // closes and the current screen stays.
  OnClose();
  if (ScreenTransition* transition = ScreenTransition::Instance())
    transition->ChangeScreen(CalibrationScreen::kSceneName);
}

}  // namespace game
