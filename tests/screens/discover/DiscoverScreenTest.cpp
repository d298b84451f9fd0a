/*
 * Plays through the discover screen as a user would, with presses, clicks and typed text, and
 * checks which panels show, what their rows hold and what a purchase does to the player's record.
 * SetUp fills the catalogue and prepares a canvas for popups; each test then calls Open, after
 * writing to the record if it needs one. Objects are found by their path, so the tests depend on
 * the names the layout gives them. Panels move over several frames, so a test steps the engine
 * after a press before it reads Shown.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/UIFactory.h"
#include "screens/discover/ArtistByDayElement.h"
#include "screens/discover/DiscoverLayout.h"
#include "screens/discover/DiscoverScreen.h"
#include "screens/discover/ExtendDiscoverTopic.h"
#include "screens/discover/SearchManager.h"
#include "screens/discover/SongDiscoverElement.h"
#include "screens/discover/SongGenreDiscoverElement.h"
#include "screens/popups/ConfirmPopup.h"
#include "screens/result/StarCrownUIView.h"
#include "shell/navigation/PopupController.h"
#include "shell/navigation/PopupTemplates.h"
#include "tests/screens/discover/DiscoverFixture.h"

namespace game {
namespace {

// Path of the topic strips; a strip's name follows, then SeeAll or Cards.
constexpr const char* kCards = "Discover/Topics/View/Content/";

class DiscoverScreenTest : public DiscoverFixture {
 protected:
  void SetUp() override {
    DiscoverFixture::SetUp();
    // Beethoven has two songs, so eight songs make seven artists, which fill rows of three as 3, 3
    // and 1. The five genres likewise leave a last row of two half empty. The songs all keep the
    // default genre, so only "classical" lists any.
    Catalogue({{1, "Für Elise", "Beethoven", "free", 0, "hot"},
               {2, "Ode to Joy", "Beethoven", "diamond", 50, "hot"},
               {3, "Canon in D", "Pachelbel", "diamond", 5, "new"},
               {4, "Jingle Bells", "Pierpont", "ads", 0},
               {5, "Minuet in G", "Petzold"},
               {6, "Berceuse", "Brahms"},
               {7, "Silent Night", "Gruber"},
               {8, "Gymnopédie", "Satie"}},
              {"classical", "folk", "holiday", "ragtime", "romantic"});
    PopupTemplates::Clear();
    ConfirmPopup::Register();
    engine::GameObject* popupCanvas = engine::UIFactory::CreateCanvas("Popups", 300);
    popups = popupCanvas->AddComponent<PopupController>();
    popups->_root = popupCanvas;
  }
  // Kept out of SetUp so that a test can change the record before the strips are filled.
  void Open() {
    DiscoverLayout::Build();
    Step(2);  // the strips fill, the panels stack at the end of the first frame
  }
  // Returns null both for an unknown path and for an object that lacks the component.
  template <class T>
  static T* Find(const std::string& path) {
    engine::GameObject* object = engine::GameObject::Find(path);
    return object ? object->GetComponent<T>() : nullptr;
  }
  static DiscoverManager* Panel(const std::string& name) { return Find<DiscoverManager>("Discover/" + name); }
  // Which panels are shown, in stacking order.
  static std::vector<std::string> Shown() {
    std::vector<std::string> shown;
    // The order of the result comes from this list of names, not from the layout.
    for (const char* name : {"Topics", "Results", "Full1", "Full2", "Full3"})
      if (Panel(name)->currentStageShow) shown.push_back(name);
    return shown;
  }
  // Only cells now in use are searched, because a recycling list reuses a few cells for many rows.
  // A row that is scrolled out of view gives null, and so does one of another type.
  template <class Row>
  static Row* RowOf(const std::string& panel, int index) {
    auto* list = Find<engine::RecyclingListView>("Discover/" + panel + "/List");
    for (engine::RecyclingListCell* cell : list->activeCells())
      if (cell->dataIndex == index) return dynamic_cast<Row*>(cell);
    return nullptr;
  }

  PopupController* popups = nullptr;
};

TEST_F(DiscoverScreenTest, PanelsOpenAboveTheCardsOrderAndCloseBackInReverseOrder) {
  Open();
  EXPECT_EQ(Shown(), std::vector<std::string>{"Topics"});
  Find<engine::Button>(std::string(kCards) + "Artists/SeeAll")->Press();
  Step(30);
  EXPECT_EQ(Shown(), std::vector<std::string>{"Full1"});
  auto* row = RowOf<ThreeArtistOnExtend>("Full1", 2);  // seven artists: the last row holds Satie alone
  ASSERT_NE(row, nullptr);
  // The length counts rows, not artists: seven artists in threes make three.
  EXPECT_EQ(static_cast<ExtendDiscoverTopic*>(Panel("Full1"))->length, 3);
  EXPECT_EQ(row->artistElements[0]->_artistInfo.artistName, "Satie");
  // Cells are reused, so slots without an artist have to be switched off.
  EXPECT_FALSE(row->artistElements[1]->gameObject()->activeSelf());
  // An element carries the order of the panel it sits in, and a press opens the lowest panel above
  // that order: from 10 in Full1, that is Full2.
  EXPECT_EQ(row->artistElements[0]->_order, 10);

  RowOf<ThreeArtistOnExtend>("Full1", 0)->artistElements[0]->myButton->Press();  // Beethoven
  Step(30);
  EXPECT_EQ(Shown(), std::vector<std::string>{"Full2"});
  auto* full2 = static_cast<ExtendDiscoverTopic*>(Panel("Full2"));
  // Beethoven's two songs, 1 and 2, in catalogue order, so row 1 holds song 2.
  EXPECT_EQ(full2->length, 2);
  EXPECT_EQ(RowOf<ItemSongGUI>("Full2", 1)->song->id, 2);

  Find<engine::Button>("Discover/Full2/Back")->Press();
  // If the second press counted, Full1 would close as well and the next check would find Topics.
  Find<engine::Button>("Discover/Full2/Back")->Press();  // again while it slides away
  Step(30);
  EXPECT_EQ(Shown(), std::vector<std::string>{"Full1"});
  Find<engine::Button>("Discover/Full1/Back")->Press();
  Step(30);
  EXPECT_EQ(Shown(), std::vector<std::string>{"Topics"});

  // Strip cards: an artist's order is -1, a genre's 0; either opens the lowest panel.
  for (const char* strip : {"Artists", "Genres"}) {
    engine::GameObject* cards = engine::GameObject::Find(std::string(kCards) + strip + "/Cards");
    auto* card = cards->transform().GetChild(0)->gameObject()->GetComponent<DiscoverElement>();
    card->myButton->Press();
    Step(30);
    EXPECT_EQ(Shown(), std::vector<std::string>{"Full1"}) << strip;
    Find<engine::Button>("Discover/Full1/Back")->Press();
    Step(30);
  }

  engine::LogCapture log;
  // Invoked directly, with an order too high for any panel to lie above it. The request is logged
  // and the shown panel stays.
  ArtistByDayElement::OnArtistElementClick.Invoke(ArtistInfo{"Brahms"}, 30);  // nothing above the top panel
  EXPECT_TRUE(log.Contains("Can't Find the Extend Handle"));
  EXPECT_EQ(Shown(), std::vector<std::string>{"Topics"});
}

TEST_F(DiscoverScreenTest, SeeAllOfFiveGenresShowsThreeRowsTheLastWithOne) {
  Open();
  Find<engine::Button>(std::string(kCards) + "Genres/SeeAll")->Press();
  Step(30);
  auto* full = static_cast<ExtendDiscoverTopic*>(Panel("Full1"));
  // Five genres in pairs: two full rows and one holding the fifth.
  EXPECT_EQ(full->length, 3);
  auto* last = RowOf<TwoSongGenreExtend>("Full1", 2);
  ASSERT_NE(last, nullptr);
  EXPECT_TRUE(last->_elements[0]->gameObject()->activeSelf());
  EXPECT_FALSE(last->_elements[1]->gameObject()->activeSelf());
  // The label is the genre's name, "romantic", in upper case.
  EXPECT_EQ(last->_elements[0]->genreUIText->text(), "ROMANTIC");

  last->_elements[0]->myButton->Press();  // a genre inside the panel opens the next one
  Step(30);
  // Full1 no longer counts as shown once Full2 covers it, though it is still there to go back to.
  EXPECT_EQ(Shown(), std::vector<std::string>{"Full2"});
}

TEST_F(DiscoverScreenTest, TypedTextListsArtistsThenSongs_ClearingShowsTheEmptyMessage_CloseGoesBack) {
  Open();
  // A click through the input system, not a call on the field, because gaining focus is what opens
  // the search.
  engine::InputSystem::ClickPath("Discover/SearchBar/Field");
  Step();
  auto* field = Find<engine::InputField>("Discover/SearchBar/Field");
  ASSERT_TRUE(field->isFocused());
  auto* results = static_cast<SearchManager*>(Panel("Results"));
  EXPECT_EQ(Shown(), std::vector<std::string>{"Results"}) << "focusing the field opens the search";
  EXPECT_TRUE(results->emptyMessage->activeSelf());

  engine::InputSystem::Text("B");
  engine::InputSystem::Text("e");
  Step(30);
  // BEethoven, PachelBEl and GruBEr, then Jingle BElls and BErceuse.
  ASSERT_EQ(results->_data.size(), 3u);
  // Three rows of data: one with the three artists, then one for each of the two songs.
  EXPECT_FALSE(results->emptyMessage->activeSelf());
  auto* artists = RowOf<ThreeArtistOnExtend>("Results", 0);
  ASSERT_NE(artists, nullptr);
  std::vector<std::string> names;
  for (const ArtistByDayElement* element : artists->artistElements)
    names.push_back(element->_artistInfo.artistName);
  EXPECT_EQ(names, (std::vector<std::string>{"Beethoven", "Pachelbel", "Gruber"}));
  EXPECT_EQ(artists->artistElements[0]->_order, DiscoverLayout::kSearchPriority);
  // Row 0 is the artists' row, so the songs start at index 1: "Jingle Bells" is 4 and "Berceuse",
  // in row 2, is 6.
  EXPECT_EQ(RowOf<ItemSongGUI>("Results", 1)->song->id, 4);

  RowOf<ItemSongGUI>("Results", 2)->PlayBtnClick();  // a free song plays from the discover screen
  ASSERT_TRUE(services->sessionData.song);
  EXPECT_EQ(services->sessionData.song->id, 6);
  EXPECT_EQ(services->playSongFrom, "Discover");
  EXPECT_EQ(services->sessionData.placement, "discover");

  // Two presses, one for each letter typed, leave the field empty again.
  engine::InputSystem::Key("backspace", true);
  engine::InputSystem::Key("backspace", true);
  Step();
  EXPECT_TRUE(results->emptyMessage->activeSelf());
  EXPECT_TRUE(results->_data.empty());

  // Taken before closing, so that a second press during the fade can be seen not to take another
  // panel off the history.
  const std::size_t remembered = Find<DiscoverScreen>("Discover")->prevs.size();
  Find<engine::Button>("Discover/SearchBar/Close")->Press();
  Find<engine::Button>("Discover/SearchBar/Close")->Press();  // again while it fades out
  Step(30);
  EXPECT_EQ(Shown(), std::vector<std::string>{"Topics"});
  EXPECT_EQ(Find<DiscoverScreen>("Discover")->prevs.size(), remembered - 1) << "one panel brought back";
  EXPECT_EQ(field->text(), "");
  EXPECT_FALSE(field->isFocused());
  // With the search closed no field may go on receiving keys.
  EXPECT_FALSE(engine::InputSystem::HasTextReceiver());
}

TEST_F(DiscoverScreenTest, SongCardsShowRatingAndTags_ABuyIsAskedAndTooFewDiamondsOnlyTold) {
  // Song 2 is given 4 stars, and song 1 has no record at all, so its card must hide the rating.
  record->song_data = {{2, 10, 4, 0, 5}, {4, 0, 0, 0, 1}};
  // 20 diamonds lie between the two prices tried below: too few for song 2 at 50, enough for song
  // 3 at 5.
  record->diamond = 20;
  Open();
  const std::string popular = std::string(kCards) + "Popular/Cards/";
  auto* played = Find<SongDiscoverElement>(popular + "Song2");
  auto* unplayed = Find<SongDiscoverElement>(popular + "Song1");
  ASSERT_NE(played, nullptr);
  ASSERT_NE(unplayed, nullptr);
  EXPECT_FALSE(unplayed->starCrownUI->container->activeSelf());
  ASSERT_TRUE(played->starCrownUI->container->activeSelf());
  EXPECT_EQ(played->starCrownUI->imgs[0]->sprite, played->starCrownUI->crown) << "star 4: crowns";
  // Four stars show as crowns, with the first lit and the second not.
  EXPECT_EQ(played->starCrownUI->imgs[0]->color, played->starCrownUI->active);
  EXPECT_EQ(played->starCrownUI->imgs[1]->color, played->starCrownUI->deactive);
  EXPECT_TRUE(played->tagDiamond->activeSelf());
  EXPECT_EQ(played->uiTextDianondPrice->text(), "50");
  EXPECT_TRUE(Find<SongDiscoverElement>(std::string(kCards) + "Recent/Cards/Song4")->tagAd->activeSelf());

  played->OnElementClick();  // 50 diamonds, 20 owned
  Step(30);
  auto* popup = Find<ConfirmPopup>("Popups/Confirm");
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->message->text(), "You don't have enough money to buy this song");
  // With nothing to decide, only the confirm button is offered.
  EXPECT_FALSE(popup->cancelBtn->gameObject()->activeSelf());
  popup->confirmBtn->Press();
  Step(30);
  // Confirming the message must change nothing: no diamonds taken, no song bought, none started.
  EXPECT_EQ(record->diamond, 20);
  EXPECT_FALSE(record->isSongBought(2));
  EXPECT_FALSE(services->sessionData.song);

  Find<SongDiscoverElement>(std::string(kCards) + "Popular/Cards/Song3")->OnElementClick();  // 5 diamonds
  Step(30);
  EXPECT_EQ(popup->message->text(), "Do you want to buy this song?.");
  // No frames are stepped after this press: the purchase, the payment (20 - 5 = 15) and the choice
  // of the song to play all happen within it.
  popup->confirmBtn->Press();
  EXPECT_TRUE(record->isSongBought(3));
  EXPECT_EQ(record->diamond, 15);
  ASSERT_TRUE(services->sessionData.song);
  EXPECT_EQ(services->sessionData.song->id, 3);
}

}  // namespace
}  // namespace game
