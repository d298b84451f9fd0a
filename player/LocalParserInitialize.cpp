/*
 * Sends named function calls to the cloud backend and brings their results back to the main
 * thread. Every request goes through CallFunction, which counts it and notes its outcome on the
 * component before the caller's completion runs. The leaderboard requests add reading the reply
 * into a model, while the score report does not wait for an answer. The request marks and hidden
 * accounts are static, so they outlast any one component.
 */
#include "player/LocalParserInitialize.h"

#include <algorithm>

#include "data/storage/MainThread.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "player/FacebookManager.h"
#include "player/UserDataHelper.h"

namespace game {

LocalParserInitialize* LocalParserInitialize::instance = nullptr;
std::vector<std::string> LocalParserInitialize::processingRequests;
std::vector<std::string> LocalParserInitialize::hiddenAccounts;

namespace {

constexpr const char* kGlobalRanking = "GetGlobalRanking";
constexpr int kRankingLimit = 100;

void Unmark(const std::string& function) {
  auto& marks = LocalParserInitialize::processingRequests;
  marks.erase(std::remove(marks.begin(), marks.end(), function), marks.end());
}

}  // namespace

void LocalParserInitialize::Awake() {
  instance = this;
  engine::SceneManager::DontDestroyOnLoad(gameObject());
  // A client given to the constructor is kept; the HTTP one is only the default.
  if (!client_)
    client_ =
        std::make_unique<engine::HttpCloudBackendClient>(engine::HttpCloudBackendClient::FromBuildSettings());
}

void LocalParserInitialize::OnDestroy() {
  // Guards a newer component that has already registered itself from being cleared by the end of
  // an older one.
  if (instance == this) instance = nullptr;
}

void LocalParserInitialize::CallFunction(const std::string& function,
                                         const nlohmann::ordered_json& parameters,
                                         engine::CloudBackendClient::Done done) {
  if (!instance || !instance->client_) {
    // The failure is queued rather than reported here, so a caller sees its completion after this
    // function returns, as with a real call. GetTopLeaderBoard also relies on it to clear its
    // mark.
    MainThread::Do([function, done = std::move(done)] {
      if (done) done({false, 0, "", "No backend client for " + function});
    });
    return;
  }
  ++instance->inFlight_;
  LocalParserInitialize* self = instance;
  self->client_->Call(function, parameters,
                      [self, function, done = std::move(done)](const engine::CloudCallResult& r) {
                        // Everything is captured by copy, since `r` refers to the client's result
                        // and this task runs after the client's callback has ended.
                        MainThread::Do([self, function, done, r] {
                          // The component may be gone by now, so its counter and notes are touched
                          // only while it is still the registered one. The warning and the
                          // caller's completion do not depend on it.
                          if (LocalParserInitialize::instance == self) {
                            --self->inFlight_;
                            CallNote note{function, r.status, std::nullopt};
                            const auto reply = nlohmann::json::parse(r.body, nullptr, false);
                            // The note gets a code only from a whole number in a JSON object:
                            // {"result_code": 2} gives 2, while {"result_code": "2"} or a body
                            // that does not parse leaves it empty.
                            if (reply.is_object() && reply.contains("result_code") &&
                                reply["result_code"].is_number_integer())
                              note.result_code = reply["result_code"].get<int>();
                            self->calls_.push_back(std::move(note));
                          }
                          if (!r.succeeded)
                            engine::Log::Warning("Cloud function " + function + " failed: " + r.error);
                          if (done) done(r);
                        });
                      });
}

void LocalParserInitialize::GetTopLeaderBoard(std::function<void(const CloudLeaderboard*)> atc) {
  auto& marks = processingRequests;
  // A request made while one is in flight is dropped, and its `atc` is not called.
  if (std::find(marks.begin(), marks.end(), kGlobalRanking) != marks.end()) return;
  marks.push_back(kGlobalRanking);
  const UserDataHelper* helper = UserDataHelper::instance;
  std::int64_t mine = 0;
  // Signed in, the stored total is sent; signed out, the one GetTotalRanking returns; without a
  // record, 0.
  if (helper && helper->user_data)
    mine = helper->IsLogin() ? helper->user_data->total_ranking : helper->user_data->GetTotalRanking();
  CallFunction(kGlobalRanking, {{"skip_index", 0}, {"limit", kRankingLimit}, {"total_ranking", mine}},
               [atc = std::move(atc)](const engine::CloudCallResult& result) {
                 // Cleared on failure too, so a later visit can fetch again.
                 Unmark(kGlobalRanking);
                 std::string error;
                 const auto board =
                     result.succeeded ? ReadCloudLeaderboard(result.body, &error) : std::nullopt;
                 if (result.succeeded && !board)
                   engine::Log::Warning("GetGlobalRanking reply not read: " + error);
                 // The board is a local of this completion, so `atc` must copy what it keeps.
                 if (atc) atc(board ? &*board : nullptr);
               });
}

void LocalParserInitialize::GetTopEachSongLeaderBoard(
    int song_id, std::function<void(const CloudEachSongLeaderboard*)> atc) {
  CallFunction("GetEachSongRanking", {{"song_id", song_id}},
               [atc = std::move(atc)](const engine::CloudCallResult& r) {
                 std::string error;
                 auto board = r.succeeded ? ReadCloudEachSongLeaderboard(r.body, &error) : std::nullopt;
                 if (r.succeeded && !board)
                   engine::Log::Warning("GetEachSongRanking reply not read: " + error);
                 // Masked before the caller sees the board. An entry keeps its place and score: a
                 // hidden account with 900 points is still listed with 900, as "00000000"
                 // "Player".
                 if (board)
                   for (EachSongPlayerModel& entry : board->data)
                     if (std::find(hiddenAccounts.begin(), hiddenAccounts.end(), entry.facebook_id) !=
                         hiddenAccounts.end()) {
                       entry.facebook_id = kHiddenId;
                       entry.facebook_name = kHiddenName;
                     }
                 if (atc) atc(board ? &*board : nullptr);
               });
}

void LocalParserInitialize::UpdateBestScore(int songid, int score) {
  const UserDataHelper* helper = UserDataHelper::instance;
  // IsLogin also proves that user_data is set, which the dereference below needs.
  if (score <= 0 || !helper || !helper->IsLogin()) return;
  const UserDataModel& record = *helper->user_data;
  const EachSongPlayerModel entry{record.exp, record.facebook_id, record.facebook_name, score, 0};
  const std::string token = FacebookManager::Instance() ? FacebookManager::Instance()->AccessToken() : "";
  // The profile travels as JSON text inside the parameters, not as a nested object. With no
  // completion given, a failed call is only logged and noted.
  CallFunction("SongScoreUpdate",
               {{"song_id", songid}, {"profile", entry.ToJson().dump()}, {"access_token", token}}, nullptr);
}

}  // namespace game
