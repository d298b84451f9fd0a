#pragma once
// A song card of a discover strip: title, artist, cover, the best run's stars or crowns, and a
// price or ad tag while the song is locked. A tap plays the song; a locked "diamond" song asks
// first whether to buy it (or says the diamonds are too few), a locked "ads" song plays after a
// rewarded video that this card asked for.
#include <optional>

#include "data/records/SongDataModel.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "screens/discover/DiscoverElement.h"
#include "session/ads/ADS_EVENT.h"
#include "session/ads/AdsData.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

class ScrollText;
class StarCrownUIView;

class SongDiscoverElement : public DiscoverElement {
 public:
  static constexpr const char* kPlacement = "discover";
  static constexpr const char* kFrom = "Discover";

  engine::Text* songNameUI = nullptr;
  ScrollText* authorUI = nullptr;
  engine::Image* coverImg = nullptr;
  StarCrownUIView* starCrownUI = nullptr;
  engine::Ref<engine::GameObject> tagAd;
  engine::Ref<engine::GameObject> tagDiamond;
  engine::Text* uiTextDianondPrice = nullptr;
  std::optional<SongDataModel> _songData;

  void Init(const IDataDiscover& data) override;
  void OnElementClick() override;

  void OnEnable() override;
  void OnDisable() override;

 private:
  void AskToBuy();
  void PlaySong();
  void OnAdsEvent(ADS_EVENT adsEvent, const AdsData& data);
  engine::Subscription ads_;
  int adSerial_ = 0;  // the video this card asked for; only its reward unlocks here
};

}  // namespace game
