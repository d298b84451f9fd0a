/*
 * Shows one instrument in the look that fits the player's record, and turns the row's clicks into
 * a purchase, a rewarded video or a pack load. Looks are worked out afresh from the record by
 * ItemUpdate; only the wait is set directly. A trial goes from the click through the video's
 * serial number to OnAdsEvent and then LoadSoundFont, whose answer redraws the row.
 */
#include "screens/instruments/ItemInstrument.h"

#include <any>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/storage/Resources.h"
#include "platform/ui/Image.h"
#include "platform/ui/MultiStateVisual.h"
#include "platform/ui/Text.h"
#include "player/UserDataHelper.h"
#include "screens/instruments/InstrumentChoice.h"
#include "session/ads/AdsManager.h"
#include "session/l10n/Localization.h"
#include "session/services/GameServices.h"
#include "shell/look/MenuStyle.h"
#include "shell/navigation/PopupController.h"

namespace game {
// The order of the tests matters: loading wins over a trial, and a trial over the chosen
// instrument. With "strings" on trial and a bought piano as current_instrument, strings gives
// kSelected and the piano kOwned. Without a record the piano is selected and the rest are not
// owned.
int ItemInstrument::StateOf(const InstrumentInfo& info, const UserDataModel* record,
                            const std::string& loading) {
  if (!loading.empty() && loading == info.id) return kLoading;
  const std::string withAds = record ? record->instrument_with_ads : std::string();
  if (!withAds.empty() && withAds == info.id) return kSelected;
  const bool bought = record ? record->isInstrumentBought(info.id) : info.id == InstrumentChoice::kPiano;
  if (!bought) return kNotOwned;
  const std::string current = record ? record->current_instrument : std::string(InstrumentChoice::kPiano);
  if (withAds.empty() && !current.empty() && current == info.id) return kSelected;
  return kOwned;
}

void ItemInstrument::OnEnable() {
  ads_ = AdsManager::OnAdsEvent.Subscribe(this,
                                          [this](ADS_EVENT e, const AdsData& data) { OnAdsEvent(e, data); });
}

void ItemInstrument::OnDisable() {
  ads_.Reset();
}

void ItemInstrument::ItemUpdate(const InstrumentInfo& info, int newIndex) {
  instrumentInfo = info;
  index = newIndex;
  // Named after what it shows, so that scripted clicks find an instrument's row ("Instrument_strings").
  gameObject()->SetName("Instrument_" + info.id);
  ShowIcon();
  if (nameTxt) nameTxt->SetText(info.name);
  if (price) price->SetText(std::to_string(info.price));
  const UserDataModel* record = UserDataHelper::CurrentRecord();
  engine::Log::Info("Refresh View : " + (record ? record->instrument_with_ads : std::string()));
  SetState(StateOf(info, record, InstrumentChoice::Loading()));
}

void ItemInstrument::RefreshCellView() {
  // Hands the row's own copy back, so in ItemUpdate `info` and instrumentInfo are then the same
  // object.
  ItemUpdate(instrumentInfo, index);
}

void ItemInstrument::ShowIcon() {
  if (!iconImg) return;
  const std::string own = "Instruments/" + instrumentInfo.id;
  iconImg->sprite = MenuStyle::Picture(engine::Resources::Exists(own) ? own : "Instruments/default");
}

void ItemInstrument::SetState(int state) {
  state_ = state;
  if (stateSelect) stateSelect->SetState(std::to_string(state));
}

// Leaves the look alone: a purchase that changes the profile reaches the row through
// InstrumentsScreen's redraw.
void ItemInstrument::BtnBuyDiamond_Click() {
  if (GameServices::instance) GameServices::instance->InstrumentBuy(instrumentInfo, kPlacement);
}

void ItemInstrument::BtnTryFree_Click() {
  // A second click replaces the serial, so only the latest video counts for this row.
  if (AdsManager* ads = AdsManager::Instance())
    adSerial_ = ads->Rewarded_Show(AdsData(TRY_FREE, kPlacement, instrumentInfo));
}

void ItemInstrument::BtnSelect_Click() {
  engine::Log::Info("Select Soundfont :: " + instrumentInfo.id);
  // The piano needs no pack, so it is selected at once, without the loading look.
  if (instrumentInfo.id == InstrumentChoice::kPiano) {
    InstrumentChoice::SelectPiano();
    OnSelect.Invoke(this);
    return;
  }
  LoadSoundFont("");
}

void ItemInstrument::OnAdsEvent(ADS_EVENT adsEvent, const AdsData& data) {
  if (adsEvent != ADS_EVENT::REWARDED_ADS_SHOW_SUCCESS || data.id != TRY_FREE) return;
  // Every visible row hears the video; only the one that asked for it, still showing that
  // instrument, takes the trial.
  if (adSerial_ == 0 || data.number != adSerial_) return;
  // The pointer form of any_cast gives null for another type instead of throwing.
  const auto* info = std::any_cast<InstrumentInfo>(&data.data);
  if (!info || info->id != instrumentInfo.id) return;
  // Cleared first, so the same video cannot start a second load.
  adSerial_ = 0;
  LoadSoundFont(info->id);
}

void ItemInstrument::LoadSoundFont(const std::string& trialId) {
  // Set before Load, so that it cannot overwrite the look an immediate answer brings.
  SetState(kLoading);
  engine::Ref<ItemInstrument> row(this);
  const std::string id = instrumentInfo.id;
  // The callback keeps a checked reference and the id asked for, not `this`, since the row may be
  // gone or reused by then. The failure toast comes before that check and so appears either way.
  InstrumentChoice::Load(instrumentInfo, trialId, [row, id](InstrumentChoice::Outcome outcome) {
    if (outcome == InstrumentChoice::Outcome::Failed)
      if (PopupController* popups = PopupController::Instance())
        popups->Toast(std::string(Localization::Get("504", "Can't load this instrument. Try again later.")));
    if (!row || row->instrumentInfo.id != id) return;  // recycled for another instrument, or gone
    // Redraws whatever the outcome, which also takes a failed row out of the loading look.
    row->RefreshCellView();
    if (outcome == InstrumentChoice::Outcome::Selected) row->OnSelect.Invoke(row.Get());
  });
}

}  // namespace game
