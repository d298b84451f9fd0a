/*
 * Feeds reply bodies to the readers that turn the backend's JSON into models. It checks the values
 * read, the defaults for missing keys, and that one bad value rejects the whole reply with an
 * error text. No backend is involved, since the bodies are literals.
 */
#include <gtest/gtest.h>

#include "data/storage/MainThread.h"
#include "platform/storage/AppInfo.h"
#include "player/CloudModels.h"

using namespace game;

namespace {

TEST(CloudModelsTest, LoginReplyReadsCommonKeysAndTheBackendsCopy) {
  const auto login = ReadCloudLoginModel(
      R"({"result_code":2,"extra":"","is_new":false,"server_time":1766600000000,)"
      R"("data":{"facebook_id":"alice","index_update":8,"device_sync_name":"other-device","diamond":42}})");
  ASSERT_TRUE(login);
  EXPECT_EQ(login->result_code, 2);
  EXPECT_FALSE(login->is_new);
  // This value does not fit in 32 bits, so the field has to be wider.
  EXPECT_EQ(login->server_time, 1766600000000);
  ASSERT_TRUE(login->data);
  EXPECT_EQ(login->data->facebook_id, "alice");
  EXPECT_EQ(login->data->index_update, 8);
  EXPECT_EQ(login->data->diamond, 42);
  // The conflict check reads the backend's device name; this device's stamp comes a frame later.
  EXPECT_EQ(login->data->device_sync_name, "other-device");
  // Runs the work queued for the main thread, which a frame would otherwise do; until then the
  // copy keeps the backend's device name.
  MainThread::MTProcess();
  EXPECT_EQ(login->data->device_sync_name, engine::AppInfo::DeviceId());
}

TEST(CloudModelsTest, MissingKeysLeaveFieldsEmpty) {
  const auto login = ReadCloudLoginModel(R"({"is_new":true,"data":null})");
  ASSERT_TRUE(login);
  EXPECT_EQ(login->result_code, 0);
  EXPECT_TRUE(login->is_new);
  EXPECT_FALSE(login->data);

  const auto board = ReadCloudLeaderboard(R"({"data":[{"facebook_id":"bob","total_crown":3}]})");
  ASSERT_TRUE(board);
  // A missing index reads as -1, not 0, so it cannot pass for a real position.
  EXPECT_EQ(board->index_me, -1);
  ASSERT_EQ(board->data.size(), 1u);
  EXPECT_EQ(board->data[0].facebook_id, "bob");
  EXPECT_EQ(board->data[0].total_crown, 3);
  EXPECT_EQ(board->data[0].facebook_name, "");

  const auto song = ReadCloudEachSongLeaderboard("{}");
  ASSERT_TRUE(song);
  EXPECT_TRUE(song->data.empty());
}

TEST(CloudModelsTest, BadRepliesFailAsAWhole) {
  struct Case {
    const char* name;
    const char* body;
  };
  // 2147483648 is one above the largest 32-bit integer and -2147483649 one below the smallest, so
  // both must be refused, not wrapped. The leaderboard reader also checks the common keys
  // result_code and is_new.
  const Case cases[] = {
      {"not json", "<html>502 Bad Gateway</html>"},
      {"empty", ""},
      {"not an object", "[1,2]"},
      {"text code", R"({"result_code":"2"})"},
      {"fraction code", R"({"result_code":2.5})"},
      {"code beyond 32 bits", R"({"result_code":2147483648})"},
      {"is_new as number", R"({"is_new":1})"},
      {"data not a list", R"({"data":{"facebook_id":"bob"}})"},
      {"entry not an object", R"({"data":[42]})"},
      {"entry name a number", R"({"data":[{"facebook_name":7}]})"},
      {"crowns beyond 32 bits", R"({"data":[{"total_crown":-2147483649}]})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Declared inside the loop, so a message left by an earlier case cannot satisfy the check.
    std::string error;
    EXPECT_FALSE(ReadCloudLeaderboard(c.body, &error));
    EXPECT_NE(error, "");
  }
  std::string error;
  EXPECT_FALSE(ReadCloudLoginModel(R"({"data":{"diamond":"many"}})", &error));
  EXPECT_FALSE(ReadCloudLoginModel(R"({"data":"not a record"})", &error));
  EXPECT_FALSE(ReadCloudEachSongLeaderboard(R"({"data":[{"score":"high"}]})", &error));
}

TEST(CloudModelsTest, EachSongEntryGoesOutInItsKeyOrder) {
  EachSongPlayerModel entry{1200, "alice", "Alice", 345, 0};
  // Compared as text, because comparing parsed objects could miss a change in key order.
  EXPECT_EQ(entry.ToJson().dump(),
            R"({"exp":1200,"facebook_id":"alice","facebook_name":"Alice","score":345,"isVip":0})");
  // Wraps the written entry in a reply and reads it back, so writer and reader must agree on the
  // key names.
  const auto back = ReadCloudEachSongLeaderboard(R"({"data":[)" + entry.ToJson().dump() + "]}");
  ASSERT_TRUE(back);
  EXPECT_EQ(back->data[0].score, 345);
}

}  // namespace
