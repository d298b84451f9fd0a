#pragma once
// One instrument of the instruments list (a recycled cell): icon, name and price, and the buttons
// of its state: buy with diamonds or try for a rewarded ad (not owned), select (owned), a mark
// (selected) or a wait (its pack loading). A bought row's selection and a trial take effect once
// the pack is in (InstrumentChoice); a pack that fails restores the row at once with a toast.
// Late answers reach the row only while it still shows the instrument they were asked for.
#include <string>

#include "data/config/InstrumentInfo.h"
#include "platform/core/Event.h"
#include "platform/ui/RecyclingListView.h"
#include "session/ads/ADS_EVENT.h"
#include "session/ads/AdsData.h"

namespace engine {
class Image;
class MultiStateVisual;
class Text;
}  // namespace engine

namespace game {

class UserDataModel;

class ItemInstrument : public engine::RecyclingListCell {
 public:
  static constexpr const char* TRY_FREE = "TRY_FREE";
  static constexpr const char* kPlacement = "item_instruments";
  // stateSelect's looks.
  static constexpr int kNotOwned = 0;
  static constexpr int kOwned = 1;
  static constexpr int kSelected = 2;
  static constexpr int kLoading = 4;

  // Raised when this row's selection has taken effect.
  engine::Event<ItemInstrument*> OnSelect;

  engine::Image* iconImg = nullptr;
  engine::Text* nameTxt = nullptr;
  engine::Text* price = nullptr;
  engine::MultiStateVisual* stateSelect = nullptr;
  InstrumentInfo instrumentInfo;
  int index = 0;

  // The look for `info` by the player's record (none: nothing bought but the piano) and the
  // instrument whose pack is loading.
  static int StateOf(const InstrumentInfo& info, const UserDataModel* record, const std::string& loading);

  void ItemUpdate(const InstrumentInfo& info, int index);
  void RefreshCellView() override;
  // The look shown now (kNotOwned ... kLoading).
  int state() const { return state_; }

  // Bound to the row's buttons.
  void BtnBuyDiamond_Click();
  void BtnTryFree_Click();
  void BtnSelect_Click();
  // Loads the pack; a non-empty `trialId` makes it a trial.
  void LoadSoundFont(const std::string& trialId);

  void OnEnable() override;
  void OnDisable() override;

 private:
  void SetState(int state);
  void ShowIcon();
  void OnAdsEvent(ADS_EVENT adsEvent, const AdsData& data);
  engine::Subscription ads_;
  int adSerial_ = 0;  // the video this row asked for
  int state_ = -1;
};

}  // namespace game
