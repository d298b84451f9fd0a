/*
 * Checks which cells the home screen's list hands out and in what order: the last played song,
 * then the ad cell, then the catalogue's songs. The fixture builds a fresh engine with a player
 * record and a three-song catalogue, then puts the list and its scroll view on one object with
 * cell templates made in code. The test asks the scroll view directly for its count, sizes and
 * cells, so it steps no frame.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/storage/Settings.h"
#include "platform/ui/FontLibrary.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"
#include "player/UserDataHelper.h"
#include "screens/songlist/HomeScrollView.h"
#include "screens/songlist/ItemSongGUI.h"
#include "screens/songlist/ItemSongInDisk.h"
#include "screens/songlist/ItemSongLayout.h"
#include "screens/songlist/ScrollText.h"
#include "session/services/GameServices.h"

namespace game {
namespace {

class HomeScrollViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    engine::Settings::Close();
    auto* helper = engine::GameObject::Create("Player")->AddComponent<UserDataHelper>();
    helper->user_data = std::make_shared<UserDataModel>();
    services = engine::GameObject::Create("Services")->AddComponent<GameServices>();
    for (int id : {11, 12, 13})
      services->catalogue.songs.emplace_back(id, "Title " + std::to_string(id), "Artist", "free", 0, "hot",
                                             "a.mid", "");
    // The middle song, id 12, is the last played one, so a cell that took the first or last
    // catalogue entry instead would fail the id check.
    services->lastSongPlayed = services->catalogue.songs[1];

    engine::GameObject* canvas = engine::UIFactory::CreateCanvas("Canvas");
    engine::GameObject* listObject = engine::GameObject::Create("Home");
    listObject->transform().SetParent(&canvas->transform());
    list = listObject->AddComponent<engine::RecyclingListView>();
    home = listObject->AddComponent<HomeScrollView>();
    home->scroller = list;
    // Songs get the real row layout because the test reads its labels. The ad template below is a
    // bare cell, as its reuse identifier is the one thing checked on it.
    home->cellTemplate = [](engine::Transform* parent) { return ItemSongLayout::Build(parent); };
    home->adCellTemplate = [](engine::Transform* parent) {
      engine::GameObject* go = engine::GameObject::Create("WatchAd");
      go->transform().SetParent(parent);
      return go->AddComponent<engine::RecyclingListCell>();
    };
    home->lastPlayedCellTemplate = [](engine::Transform* parent) {
      engine::GameObject* go = engine::GameObject::Create("LastPlayed");
      go->SetActive(false);  // enabled once its marquee is in place
      go->transform().SetParent(parent);
      auto* cell = go->AddComponent<ItemSongInDisk>();
      cell->songName = go->AddComponent<ScrollText>();
      go->SetActive(true);
      return cell;
    };
  }
  void TearDown() override {
    engine::Engine::Reset();
    engine::Settings::Close();
    engine::FontLibrary::Clear();
  }
  GameServices* services = nullptr;
  engine::RecyclingListView* list = nullptr;
  HomeScrollView* home = nullptr;
};

TEST_F(HomeScrollViewTest, TheLastPlayedAndAdCellsComeBeforeTheWholeCatalogue) {
  // One last played cell, one ad cell and three songs make 5.
  EXPECT_EQ(home->GetNumberOfCells(*list), 5);
  EXPECT_FLOAT_EQ(home->GetCellViewSize(*list, 0), 975.4f);
  EXPECT_FLOAT_EQ(home->GetCellViewSize(*list, 1), 240.0f);
  EXPECT_FLOAT_EQ(home->GetCellViewSize(*list, 4), 240.0f);

  auto* lastPlayed = dynamic_cast<ItemSongInDisk*>(home->GetCellView(*list, 0));
  ASSERT_NE(lastPlayed, nullptr);
  ASSERT_TRUE(lastPlayed->song.has_value());
  EXPECT_EQ(lastPlayed->song->id, 12);
  EXPECT_EQ(lastPlayed->songName->text(), "<b>Title 12</b> - <i>Artist</i>");

  engine::RecyclingListCell* ad = home->GetCellView(*list, 1);
  ASSERT_NE(ad, nullptr);
  EXPECT_EQ(ad->reuseIdentifier, "WatchAdCell");

  // Songs start at list cell 2, so cell 2 shows catalogue entry 0 (id 11) and cell 4 shows entry 2
  // (id 13).
  auto* first = dynamic_cast<ItemSongGUI*>(home->GetCellView(*list, 2));
  auto* last = dynamic_cast<ItemSongGUI*>(home->GetCellView(*list, 4));
  ASSERT_TRUE(first && last && first->song && last->song);
  EXPECT_EQ(first->song->id, 11);
  // The row number counts songs from 1 and leaves out the two cells in front, so list cell 2 reads
  // 1, not 3.
  EXPECT_EQ(first->index->text(), "1");
  EXPECT_EQ(last->song->id, 13);
  EXPECT_EQ(last->currentScene, "Songlist");
}

}  // namespace
}  // namespace game
