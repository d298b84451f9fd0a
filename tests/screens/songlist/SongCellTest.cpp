/*
 * Tests the rows of the song list: first the static rules for the free revive row, star states and
 * tags, then a real cell built from its layout. The cell tests feed a song to ItemSongUpdate,
 * change the player record and call RefreshCellView, because the cell shows a change in the record
 * after a refresh. The later tests drive the title's marquee frame by frame and raise ad events by
 * hand to see which one unlocks a song.
 */
#include <gtest/gtest.h>

#include <memory>

#include "data/config/DevSwitches.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/storage/Settings.h"
#include "platform/ui/FontLibrary.h"
#include "platform/ui/MultiStateVisual.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"
#include "player/UserDataHelper.h"
#include "screens/songlist/ItemSongGUI.h"
#include "screens/songlist/ItemSongLayout.h"
#include "screens/songlist/ItemSongTagElement.h"
#include "screens/songlist/ScrollText.h"
#include "screens/songlist/SonglistScrollView.h"
#include "session/ads/AdsBase.h"
#include "session/ads/AdsManager.h"

namespace game {
namespace {

constexpr double kFrame = 1.0 / 60.0;

TEST(SonglistRulesTest, TheFreeReviveRowGoesInOnlyBelowTheListLength) {
  FreeReviveItemConfig config;
  // The location "hot" is listed twice on purpose. With 3 songs the answer is 2, and with 2 songs
  // there is no row although the second entry's 0 would fit, so the first entry for a location
  // decides alone.
  config.listFreeReviveItem = {{"vocal", 4}, {"hot", 2}, {"hot", 0}};
  struct Case {
    const char* location;
    int songs;
    std::optional<int> index;
  };
  for (Case c : {Case{"vocal", 5, 4}, Case{"vocal", 4, std::nullopt}, Case{"hot", 3, 2},
                 Case{"hot", 2, std::nullopt}, Case{"piano", 10, std::nullopt}})
    EXPECT_EQ(SonglistScrollView::FreeReviveIndex(config, c.location, c.songs), c.index)
        << c.location << " " << c.songs;
}

TEST(SonglistRulesTest, StoredStarsShowAsStatesZeroToSix) {
  // Values outside the range are clamped: 9 becomes 6 and -1 becomes 0, so a bad stored number
  // cannot pick a state that does not exist.
  for (auto [star, state] : {std::pair{9, 6}, {-1, 0}, {0, 0}, {3, 3}, {6, 6}})
    EXPECT_EQ(ItemSongGUI::StarState(star), state);
}

TEST(SonglistRulesTest, TagsMatchIgnoringLetterCase) {
  EXPECT_TRUE(ItemSongTagElement::Matches("Hard", "hard"));
  EXPECT_TRUE(ItemSongTagElement::Matches("NEW", "new"));
  // The whole text has to match; a tag that merely starts with the other does not count.
  EXPECT_FALSE(ItemSongTagElement::Matches("Hard", "hardest"));
  EXPECT_FALSE(ItemSongTagElement::Matches("Easy", ""));
}

class SongCellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    engine::Settings::Close();
    auto* helper = engine::GameObject::Create("Services")->AddComponent<UserDataHelper>();
    helper->user_data = std::make_shared<UserDataModel>();
    // A plain pointer to the record the helper holds, so tests can change it behind the cell's
    // back.
    record = helper->user_data.get();
    engine::GameObject* canvas = engine::UIFactory::CreateCanvas("Canvas");
    cell = ItemSongLayout::Build(&canvas->transform());
  }
  void TearDown() override {
    engine::Engine::Reset();
    engine::Settings::Close();
    engine::FontLibrary::Clear();
  }
  // The price is fixed at 20, which is where the label "x20" comes from. The tag is set afterwards
  // because the constructor call does not carry it.
  static SongDataModel Song(int id, const char* type, const char* tag = "") {
    SongDataModel song(id, "Title", "Artist", type, 20, "hot", "a.mid", "");
    song.tag = tag;
    return song;
  }
  UserDataModel* record = nullptr;
  ItemSongGUI* cell = nullptr;
};

TEST_F(SongCellTest, ABoughtDiamondSongIsUnlockedAndKeepsItsDiamondBadge) {
  cell->ItemSongUpdate(Song(5, "diamond"), 2, "", "Songlist");
  EXPECT_TRUE(cell->groupLock->activeSelf());
  EXPECT_FALSE(cell->groupUnlock->activeSelf());
  EXPECT_EQ(cell->priceT->text(), "x20");
  // The position passed in counts from 0 and the label from 1, so 2 reads "3".
  EXPECT_EQ(cell->index->text(), "3");
  // Buying is recorded by id alone; the cell keeps showing the lock until it is refreshed.
  record->song_buy.push_back(5);
  cell->RefreshCellView();
  EXPECT_FALSE(cell->groupLock->activeSelf());
  EXPECT_TRUE(cell->groupUnlock->activeSelf());
  EXPECT_EQ(cell->lockVS->states[cell->lockVS->currentState()].name, "diamond");

  // Puts a state there that a free song would not choose, so the next check can tell "left alone"
  // from "set again".
  cell->lockVS->SetState("ads");
  cell->ItemSongUpdate(Song(6, "free"), 0, "", "Songlist");
  EXPECT_EQ(cell->lockVS->states[cell->lockVS->currentState()].name, "ads");  // untouched by a free song
  EXPECT_TRUE(cell->groupUnlock->activeSelf());
}

TEST_F(SongCellTest, StarsOfThePlayedRecordTagsAndTheFreeReviveRow) {
  cell->ItemSongUpdate(Song(7, "free", "hard"), 0, "", "Songlist");
  EXPECT_FALSE(cell->starLayout->gameObject()->activeSelf());  // never played
  // Looks a tag up by its configured name. A name with no row gives false, so the check for "Hard"
  // also proves that its row exists.
  const auto tagShown = [&](const char* name) {
    for (const auto& row : cell->tagElement->tags)
      if (row.tagName == name) return row.go->activeSelf();
    return false;
  };
  EXPECT_TRUE(tagShown("Hard"));
  EXPECT_FALSE(tagShown("Easy"));

  // The first number is the song id and the 9 is the star value, which StarState clamps to the 6
  // expected below.
  record->song_data.push_back(UserDataSong{7, 100, 9, 50, 0});
  cell->RefreshCellView();
  EXPECT_TRUE(cell->starLayout->gameObject()->activeSelf());
  EXPECT_EQ(cell->starLayout->currentState(), 6);

  SongDataModel revive;
  // The row is recognised by its type alone; this song has no id, title or price set.
  revive.typeData = ItemSongGUI::kFreeRevive;
  cell->ItemSongUpdate(revive, 1, "", "Songlist");
  EXPECT_TRUE(cell->groupGetFreeRevive->activeSelf());
  EXPECT_FALSE(cell->groupLock->activeSelf());
  EXPECT_FALSE(cell->groupUnlock->activeSelf());
}

TEST_F(SongCellTest, AShortTitleStaysAndALongOneRunsAsAMarquee) {
  engine::FontLibrary::SetFolder(LANESONG_SOURCE_DIR "/assets/fonts");  // titles are measured in their font
  ScrollText* title = cell->songName;
  title->SetText("Ode");
  // Gives the title a few frames to measure its text and decide whether it has to scroll.
  for (int i = 0; i < 3; ++i) engine::Engine::Step(kFrame);
  EXPECT_FALSE(title->shouldScroll);
  EXPECT_FALSE(title->listText[1]->gameObject()->activeSelf());

  title->SetText("In the Hall of the Mountain King, an unusually long title for a song");
  for (int i = 0; i < 3; ++i) engine::Engine::Step(kFrame);
  ASSERT_TRUE(title->shouldScroll);
  // Two copies of the text run one behind the other, so the second comes in as the first leaves.
  ASSERT_EQ(title->activeText.size(), 2u);
  const auto x = [](engine::Text* t) {
    return t->gameObject()->GetComponent<engine::RectTransform>()->anchoredPosition().x;
  };
  const float before = x(title->activeText[0]);
  engine::Engine::Step(kFrame);
  // One frame must move the text to the left. The distance between the copies stays at the text
  // width plus the spacing, or a gap or overlap would appear in the loop.
  EXPECT_LT(x(title->activeText[0]), before);
  EXPECT_FLOAT_EQ(x(title->activeText[1]) - x(title->activeText[0]), title->sizeX + title->spacing);
}

// A back end that always has a video; the test raises the outcomes itself.
class AlwaysShowsAds : public AdsBase {
 public:
  AdsData Interstitial_Request() override { return {}; }
  bool Interstitial_Show(const AdsData&) override { return true; }
  AdsData Rewarded_Request() override { return {}; }
  // Claims the video is showing but raises nothing, so a request stays open while the test sends
  // events of its own.
  bool Rewarded_Show(const AdsData&) override { return isInited; }
  bool Rewarded_HasCache() const override { return isInited; }
  void Init() override { SetInited(); }
};

TEST_F(SongCellTest, AnAdUnlocksOnlyTheSongTheCellStillShows) {
  auto* ads = engine::GameObject::Create("Ads")->AddComponent<AdsManager>();
  ads->adsItems = {ads->gameObject()->AddComponent<AlwaysShowsAds>()};
  // Has to come before the click: until Init the back end reports no video and refuses to show
  // one.
  ads->Init();
  cell->ItemSongUpdate(Song(8, "ads"), 0, "", "Songlist");
  EXPECT_TRUE(cell->groupLock->activeSelf());
  cell->PlayBtnClick();  // asks for video 1
  // Builds the data an ad event carries. The id, the song and the serial number can each be set
  // wrong on their own.
  const auto event = [](const std::string& id, const SongDataModel& song, int serial) {
    AdsData data(id, "song_item", song);
    data.number = serial;
    return data;
  };
  // Each of the four events up to the empty check differs from the right one in one point: another
  // song, a close instead of a reward, another id, another serial number. Together they prove that
  // the cell compares every one of these.
  AdsManager::OnAdsEvent.Invoke(ADS_EVENT::REWARDED_ADS_SHOW_SUCCESS,
                                event(ItemSongGUI::SONG_PLAY_WITH_ADS, Song(9, "ads"), 1));
  AdsManager::OnAdsEvent.Invoke(ADS_EVENT::REWARDED_ADS_CLOSE,
                                event(ItemSongGUI::SONG_PLAY_WITH_ADS, Song(8, "ads"), 1));
  AdsManager::OnAdsEvent.Invoke(ADS_EVENT::REWARDED_ADS_SHOW_SUCCESS,
                                event("AdRewardClick", Song(8, "ads"), 1));
  // Another cell's video of the same song: not this cell's to credit.
  AdsManager::OnAdsEvent.Invoke(ADS_EVENT::REWARDED_ADS_SHOW_SUCCESS,
                                event(ItemSongGUI::SONG_PLAY_WITH_ADS, Song(8, "ads"), 2));
  EXPECT_TRUE(record->song_buy.empty());
  AdsManager::OnAdsEvent.Invoke(ADS_EVENT::REWARDED_ADS_SHOW_SUCCESS,
                                event(ItemSongGUI::SONG_PLAY_WITH_ADS, Song(8, "ads"), 1));
  // The event that matches on all points buys song 8 once. It also shows that the wrong events
  // before it did not use up the request.
  EXPECT_EQ(record->song_buy, std::vector<int>{8});
}

// The developer test mode: a locked song plays without being bought or unlocked first.
TEST_F(SongCellTest, TheDeveloperTestModeSkipsTheLockChecks) {
  for (bool testMode : {false, true}) {
    // The normal mode runs first as a control, so the test would notice if these songs were not
    // held back to begin with.
    DevSwitches::SetForRun(DevSwitch::TestMode, testMode);
    EXPECT_EQ(ItemSongGUI::LockStopsPlay(Song(8, "diamond")), !testMode);
    EXPECT_EQ(ItemSongGUI::LockStopsPlay(Song(9, "ads")), !testMode);
    EXPECT_FALSE(ItemSongGUI::LockStopsPlay(Song(10, "free")));
    // The switch changes whether play is stopped, not whether the song counts as locked, so the
    // two questions must stay separate functions.
    EXPECT_TRUE(ItemSongGUI::IsLocked(Song(8, "diamond"))) << "the cell still shows its lock";
  }
  // The switch is set for the whole run and would otherwise leak into later tests.
  DevSwitches::ResetRun();
}

}  // namespace
}  // namespace game
