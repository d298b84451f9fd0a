#pragma once
// The screen "Discover": panels (DiscoverManager) stacked by priority on one screen. Showing a
// panel hides the lower ones and remembers those that were shown; hiding it brings back the last
// one remembered. A tap on an artist or a genre card opens its songs in the lowest hidden
// full-list panel whose priority is above the card's order.
#include <vector>

#include "platform/core/Event.h"
#include "platform/ui/ScreenBase.h"
#include "songs/catalogue/ArtistInfo.h"
#include "songs/catalogue/SongGenreAssetData.h"

namespace game {

class DiscoverManager;
class ExtendDiscoverTopic;

class DiscoverScreen : public engine::ScreenBase {
 public:
  std::vector<DiscoverManager*> discoverManagers;
  std::vector<DiscoverManager*> prevs;             // hidden panels, to bring back
  std::vector<ExtendDiscoverTopic*> extendHandle;  // the full-list panels, ascending priority

  // Registers the screen under its scene name.
  static void Register();

  void OnEnable() override;
  void Start() override;

 private:
  engine::Routine StackPanels();
  void OnPanelShow(bool show, DiscoverManager* panel);
  void OnArtistClick(const ArtistInfo& artist, int order);
  void OnGenreClick(const SongGenreInfo& genre, int order);
  // The lowest hidden full-list panel above `order`, or null (logged).
  ExtendDiscoverTopic* FreeExtendAbove(int order) const;

  engine::Subscription artistClick_;
  engine::Subscription genreClick_;
  std::vector<engine::Subscription> panelShows_;
};

}  // namespace game
