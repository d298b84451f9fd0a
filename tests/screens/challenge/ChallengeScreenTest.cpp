/*
 * Follows a challenge from the server's list to the posted score, with a fake score server in
 * place of the network. The test and the client's FakeScoreServer share one state object: replies
 * are queued there by URL, and requests are recorded in it. Open() queues a reply, builds the
 * screen and steps it until the list is laid out. The popup's entry travels through the session
 * data to the result screen, which posts it when built.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/storage/AppInfo.h"
#include "platform/storage/Settings.h"
#include "platform/ui/InputField.h"
#include "platform/ui/ScreenManager.h"
#include "platform/ui/Text.h"
#include "player/UserDataHelper.h"
#include "screens/challenge/ChallengeLayout.h"
#include "screens/challenge/ChallengeMe.h"
#include "screens/challenge/ChallengePopUp.h"
#include "screens/challenge/ChallengeScreen.h"
#include "screens/challenge/ChallengeScrollView.h"
#include "screens/challenge/ItemChallenge.h"
#include "screens/result/ResultLayout.h"
#include "session/l10n/LocalizedText.h"
#include "session/online/APIClient.h"
#include "session/services/GameServices.h"
#include "shell/navigation/ScreenTransition.h"
#include "tests/session/online/challenge/FakeScoreServer.h"
#include "tests/support/CleanEngineTest.h"
#include "tests/support/ScratchFolder.h"

namespace game {
namespace {

using testsupport::FakeScoreServer;

constexpr const char* kUrl = "http://scores.test/score/";
// Replies are queued under this full URL, so it has to equal the address the client builds from
// kUrl.
const std::string kList = std::string(kUrl) + "challengelist";

// Tab-separated, with a header row. Only songs 3 and 49 exist, which lets a test name a song
// outside the catalogue.
const char* kCatalogue =
    "id\tsongName\tauthor\ttypeData\ttypeValue\tlocation\turlMidiFile\turlSongFile\n"
    "3\tThree\tAnn\tfree\t0\thot\tm3.mid\t\n"
    "49\tFur Elise\tBeethoven\tfree\t0\thot\tm49.mid\t\n";

// A list of `count` entries "P1".."Pn" scoring 100, 90, ...; entry `mine` (when >= 0) is this device's.
std::string List(int song, int count, int mine) {
  // The scores fall by 10, so the entries are already in rank order: with `mine` 4, the fifth
  // entry "P5" has 100 - 40 = 60 points and carries this device's id. A `mine` of -1 matches no
  // index.
  nlohmann::ordered_json data = nlohmann::ordered_json::array();
  for (int i = 0; i < count; ++i)
    data.push_back({{"id", i == mine ? APIClient::ListID() : "other" + std::to_string(i)},
                    {"name", "P" + std::to_string(i + 1)},
                    {"sub", "msg " + std::to_string(i + 1)},
                    {"score", 100 - 10 * i}});
  return nlohmann::ordered_json{{"day", "2026-12-24"}, {"song", song}, {"data", data}}.dump();
}

class ChallengeScreenTest : public testsupport::CleanEngineTest {
 protected:
  void SetUp() override {
    // The base class prepares the engine first; objects created before that would not belong to
    // the clean state.
    CleanEngineTest::SetUp();
    engine::Settings::Close();
    engine::AppInfo::SetDataFolder(scratch.path().string());
    engine::GameObject* root = engine::GameObject::Create("Services");
    auto* helper = root->AddComponent<UserDataHelper>();
    // The record is handed over directly and Init() is not called, so these tests do not depend on
    // a saved player file.
    helper->user_data = std::make_shared<UserDataModel>();
    services = root->AddComponent<GameServices>();
    services->catalogue.ParseSongData("list.txt", std::string(kCatalogue), {});
    root->AddComponent<ScreenTransition>();
    // The client owns its server object, but that object shares `server` with the fixture, so
    // tests can still queue replies and read what was sent.
    client = root->AddComponent<APIClient>(std::make_unique<FakeScoreServer>(server));
    client->url = kUrl;
    ChallengeLayout::Register();
  }
  void TearDown() override {
    engine::Engine::Reset();
    engine::ScreenManager::Reset();
    engine::Settings::Close();
    engine::AppInfo::Reset();
  }
  ChallengeScreen* Open(const engine::ScoreServerReply& reply) {
    // Must be queued before the screen is built and stepped, as the request is answered within
    // those frames. The screen is looked up by name, so a test that opens several destroys each
    // one before the next.
    server->replies[kList].push_back(reply);
    ChallengeLayout::Build();
    auto* screen = engine::GameObject::Find("Challenge")->GetComponent<ChallengeScreen>();
    Step(2);  // the reply, then the list lays out its rows
    return screen;
  }
  static std::vector<std::string> Row(const ItemChallenge* row) {
    return {row->rank->text(), row->name->text(), row->sub->text(), row->score->text()};
  }

  testsupport::ScratchFolder scratch;
  std::shared_ptr<FakeScoreServer::Shared> server = std::make_shared<FakeScoreServer::Shared>();
  GameServices* services = nullptr;
  APIClient* client = nullptr;
};

TEST_F(ChallengeScreenTest, OnlyTheLoadingIndicatorShowsUntilAListComes) {
  // In turn: no answer, an error status with a JSON body, an empty body, a body that is not JSON,
  // and JSON with the song as text and no list. None of them may count as a list.
  for (const engine::ScoreServerReply& reply :
       {FakeScoreServer::NoAnswer(), FakeScoreServer::Status(500, R"({"error":"down"})"),
        FakeScoreServer::Ok(""), FakeScoreServer::Ok("<html>"), FakeScoreServer::Ok(R"({"song":"49"})")}) {
    ChallengeScreen* screen = Open(reply);
    EXPECT_TRUE(screen->loading->activeSelf()) << reply.body;
    EXPECT_FALSE(screen->listView->gameObject()->activeSelf()) << reply.body;
    EXPECT_FALSE(screen->challengeButton->activeSelf()) << reply.body;
    EXPECT_FALSE(screen->me->gameObject()->activeSelf()) << reply.body;
    // -1 stands for no challenge song; the "49" given as text must not be taken over.
    EXPECT_EQ(screen->songID, -1) << reply.body;
    engine::GameObject::DestroyImmediate(screen->gameObject());
  }
  // Five screens and five requests: a bad reply is not followed by another try within the frames
  // stepped.
  EXPECT_EQ(server->sent.size(), 5u);
  EXPECT_EQ(server->sent.back().url, kList);
}

TEST_F(ChallengeScreenTest, TheListItsRowsAndThisDevicesLine) {
  struct Case {
    int mine;
    bool meShown;
    std::string meText;
  };
  // `mine` is an index from 0 while the rank shown counts from 1, so 4 gives rank 5. With -1 the
  // device is not in the list and its line stays hidden.
  for (const Case& c : {Case{4, true, "P5: 60"}, Case{0, true, "P1: 100"}, Case{-1, false, ""}}) {
    ChallengeScreen* screen = Open(FakeScoreServer::Ok(List(49, 6, c.mine)));
    EXPECT_FALSE(screen->loading->activeSelf());
    EXPECT_TRUE(screen->challengeButton->activeSelf());
    EXPECT_EQ(screen->songID, 49);
    ASSERT_EQ(screen->me->gameObject()->activeSelf(), c.meShown) << c.mine;
    if (c.meShown) {
      EXPECT_EQ(screen->me->rank->text(), std::to_string(c.mine + 1));
      EXPECT_EQ(screen->me->nameAndScore->text(), c.meText);
    }
    // Looks only at the cells active in the scroller, so it asks for two rows and not for all six
    // entries.
    const auto& rows = screen->listView->scroller->activeCells();
    ASSERT_GE(rows.size(), 2u);
    EXPECT_EQ(Row(static_cast<ItemChallenge*>(rows[0])),
              (std::vector<std::string>{"1", "P1", "msg 1", "100"}));
    EXPECT_EQ(Row(static_cast<ItemChallenge*>(rows[1])),
              (std::vector<std::string>{"2", "P2", "msg 2", "90"}));
    engine::GameObject::DestroyImmediate(screen->gameObject());
  }
}

TEST_F(ChallengeScreenTest, TheButtonOpensThePopupOnlyForASongOfTheCatalogue) {
  // Song 777 is not in the catalogue. The list itself is valid, so only the press has nothing to
  // open.
  ChallengeScreen* unknown = Open(FakeScoreServer::Ok(List(777, 1, -1)));
  unknown->PlaySongChallenge();
  Step(1);
  EXPECT_EQ(engine::ScreenManager::popupScreenCount(), 0);
  engine::GameObject::DestroyImmediate(unknown->gameObject());

  ChallengeScreen* known = Open(FakeScoreServer::Ok(List(49, 1, -1)));
  known->PlaySongChallenge();
  Step(1);
  ASSERT_EQ(engine::ScreenManager::popupScreenCount(), 1);
  // The cast checks that the popup on top is of the expected type before its song id is read.
  auto* popup = dynamic_cast<ChallengePopUp*>(engine::ScreenManager::topPopupScreen());
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->songId, 49);
}

TEST_F(ChallengeScreenTest, ThePopupsEntryIsPostedWithTheChallengeRunsScore) {
  struct Case {
    std::string name, message;
    std::string sentName, sentMessage;
  };
  for (const Case& c :
       {Case{"", "", "Anonymous", "Let's play..."}, Case{"Bo", "catch me", "Bo", "catch me"}}) {
    // Drops the previous case's post, so the size of 1 below counts this case alone.
    server->sent.clear();
    engine::GameObject* root = ChallengeLayout::BuildPopUp();
    auto* popup = root->GetComponent<ChallengePopUp>();
    popup->SetData(std::any(49));
    popup->i_name->SetText(c.name);
    popup->i_dec->SetText(c.message);
    popup->OnChallengeTap();
    // A reference, so it shows what the tap has just written to the session: the song and the
    // Challenge mode.
    const SessionGameData& run = services->sessionData;
    ASSERT_TRUE(run.song);
    EXPECT_EQ(run.song->id, 49);
    EXPECT_EQ(run.gameMode, GameMode::Challenge);

    // Takes the place of playing the song. It must be set before the result screen is built,
    // because the score is read and posted during Build().
    services->sessionData.score = 321;
    ResultLayout::Build();
    ASSERT_EQ(server->sent.size(), 1u) << c.name;
    EXPECT_EQ(server->sent[0].url, std::string(kUrl) + "addme");
    // The entry travels as JSON text in the value of the first form field.
    const auto sent = nlohmann::json::parse(server->sent[0].fields.at(0).second);
    EXPECT_EQ(sent["name"], c.sentName);
    EXPECT_EQ(sent["sub"], c.sentMessage);
    EXPECT_EQ(sent["score"], 321);
    // The post carries GetID(), whereas an entry in a received list is recognised by ListID().
    EXPECT_EQ(sent["id"], APIClient::GetID());
    // Removed at once, so that the next case finds its own "Result" and not this one.
    engine::GameObject::DestroyImmediate(engine::GameObject::Find("Result"));
    engine::GameObject::DestroyImmediate(root);
  }
  // A normal run's result posts nothing.
  server->sent.clear();
  // Only the mode changes; score and song are still those of the last challenge run, so the mode
  // alone decides whether a post is sent.
  services->sessionData.gameMode = GameMode::Normal;
  ResultLayout::Build();
  EXPECT_TRUE(server->sent.empty());
}

TEST_F(ChallengeScreenTest, EveryTextIsTranslatedOrMarkedAsData) {
  Open(FakeScoreServer::Ok(List(49, 3, 1)));
  ChallengeLayout::BuildPopUp();
  std::vector<engine::Text*> texts;
  // Goes through all root objects, so that the popup is covered along with the screen.
  for (engine::GameObject* root : engine::SceneManager::ActiveScene().RootObjects())
    root->GetComponentsInChildren(texts, true);
  // Guards the loop below, which would pass without checking anything if no texts had been
  // collected.
  EXPECT_GT(texts.size(), 15u);
  for (engine::Text* text : texts)
    EXPECT_TRUE(text->gameObject()->GetComponent<LocalizedText>() ||
                text->gameObject()->GetComponent<TextFromData>())
        << text->gameObject()->Path();
}

}  // namespace
}  // namespace game
