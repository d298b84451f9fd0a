/*
 * Fills the profile header from the user record and starts a Facebook sign-in from it. Refresh
 * alone writes the name and initial; enabling, the profile event, the start-up link and a
 * successful sign-in all lead there. The link and sign-in callbacks hold an engine::Ref and test
 * it, since the view may be gone when they run.
 */
#include "screens/popups/ViewProfile.h"

#include <fmt/format.h>

#include <cctype>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/midi/Utf8.h"
#include "platform/ui/Text.h"
#include "player/FacebookManager.h"
#include "player/UserDataHelper.h"
#include "screens/popups/ConfirmPopup.h"
#include "screens/popups/SettingPopup.h"
#include "session/l10n/Localization.h"
#include "session/services/GameServices.h"

namespace game {
namespace {

// The name's first character, a letter upper-cased.
std::string Initial(const std::string& name) {
  if (name.empty()) return {};
  // Cuts by the character's length in bytes, so a multi-byte letter is not split. Only a single
  // byte is upper-cased: "ann" gives "A", while "émile" keeps "é".
  std::string first = name.substr(0, engine::Utf8::CharLength(name, 0));
  if (first.size() == 1) first[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(first[0])));
  return first;
}

}  // namespace

void ViewProfile::Awake() {
  profileChanged_ = GameServices::OnGameProfileChange.Subscribe(this, [this] { Refresh(); });
  // The automatic link at start-up refreshes the header too; the callback outlives nothing.
  if (FacebookManager* facebook = FacebookManager::Instance()) {
    engine::Ref<ViewProfile> self = this;
    facebook->OnLinkFacebookDataToParse = [self](bool) {
      if (ViewProfile* view = self.Get()) view->Refresh();
    };
  }
}

void ViewProfile::OnEnable() {
  Refresh();
}

void ViewProfile::Refresh() {
  const UserDataHelper* helper = UserDataHelper::instance;
  const UserDataModel* record = helper ? helper->user_data.get() : nullptr;
  std::string name;
  if (record)
    name = !record->profile.facebook_name.empty() ? record->profile.facebook_name : record->profile.appleName;
  if (nameTxt) nameTxt->SetText(name.empty() ? std::string(Localization::Get("621", kSignedOutName)) : name);
  // Takes the name itself, not the signed-out text, so a player without a name gets an empty disc
  // instead of that text's first letter.
  if (avatarInitial) avatarInitial->SetText(Initial(name));
}

void ViewProfile::BtnLoginFB_Click() {
  UserDataHelper* helper = UserDataHelper::instance;
  if (helper && helper->IsLogin()) return;
  // Without the helper no sign-in can start, so the failure path runs directly and the player
  // still gets the notice.
  if (!helper) {
    OnFBLogin(false);
    return;
  }
  engine::Ref<ViewProfile> self = this;
  helper->LogInWithFacebook([self](bool success) {
    if (ViewProfile* view = self.Get()) view->OnFBLogin(success);
  });
}

void ViewProfile::OnFBLogin(bool isSuccess) {
  engine::Log::Info(fmt::format("Facebook res : {0}", isSuccess));
  if (isSuccess) {
    Refresh();
    return;
  }
  ConfirmPopup::ShowNotice(std::string(Localization::Get("622", SettingPopup::kNotice)),
                           std::string(Localization::Get("25", "Login Facebook Fail!")));
}

}  // namespace game
