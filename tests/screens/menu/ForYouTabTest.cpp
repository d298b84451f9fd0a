// The home tabs with the "For you" list: it leads the row, the first location's tab still opens
// first, and the list holds the last-played and watch-an-ad cells above the whole catalogue.
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/storage/Settings.h"
#include "platform/ui/FontLibrary.h"
#include "platform/ui/UIFactory.h"
#include "player/UserDataHelper.h"
#include "screens/menu/SonglistLayout.h"
#include "screens/menu/TabController.h"
#include "screens/menu/TabElement.h"
#include "screens/songlist/HomeScrollView.h"
#include "screens/songlist/ItemWatchAds.h"
#include "session/services/GameServices.h"

namespace game {
namespace {

constexpr double kFrame = 1.0 / 60.0;

TEST(ForYouTabTest, LeadsTheRowWhileTheFirstLocationOpensFirst) {
  engine::Engine::Reset();
  engine::Settings::Close();
  engine::GameObject* root = engine::GameObject::Create("Services");
  root->AddComponent<UserDataHelper>()->user_data = std::make_shared<UserDataModel>();
  auto* services = root->AddComponent<GameServices>();
  for (auto [id, location] : {std::pair{1, "hot"}, std::pair{2, "piano"}, std::pair{3, "hot"}})
    services->catalogue.songs.emplace_back(id, "Title", "Artist", "free", 0, location, "a.mid", "");
  auto& byLocation = services->catalogue.songLocationMapper;
  for (const SongDataModel& song : services->catalogue.songs)
    byLocation[song.location.front()].push_back(&song);
  SonglistLayout::Build();
  for (int i = 0; i < 5; ++i) engine::Engine::Step(kFrame);

  auto* tabs = engine::GameObject::Find("Songlist/Tabs")->GetComponent<TabController>();
  // "For you", the two locations, then the player's own songs.
  ASSERT_EQ(tabs->tabElement.size(), 4u);
  EXPECT_EQ(tabs->tabElement[0]->tab_name, "for_you");
  EXPECT_EQ(tabs->tabElement[1]->tab_name, "hot");
  EXPECT_EQ(tabs->tabElement[3]->tab_name, "MySongs");
  EXPECT_EQ(tabs->currTab, "hot");
  auto* home = dynamic_cast<HomeScrollView*>(tabs->tabElement[0]->panelTab);
  ASSERT_NE(home, nullptr);
  EXPECT_EQ(home->GetNumberOfCells(*home->scroller), 3 + 2);
  EXPECT_NE(dynamic_cast<ItemWatchAds*>(home->GetCellView(*home->scroller, HomeScrollView::kAdCell)),
            nullptr);
  engine::Engine::Reset();
  engine::Settings::Close();
  engine::FontLibrary::Clear();
}

}  // namespace
}  // namespace game
