#include "player/LocalParserInitialize.h"

#include "data/storage/MainThread.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace game {

LocalParserInitialize* LocalParserInitialize::instance = nullptr;

void LocalParserInitialize::Awake() {
  instance = this;
  engine::SceneManager::DontDestroyOnLoad(gameObject());
  if (!client_)
    client_ =
        std::make_unique<engine::HttpCloudBackendClient>(engine::HttpCloudBackendClient::FromBuildSettings());
}

void LocalParserInitialize::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void LocalParserInitialize::CallFunction(const std::string& function,
                                         const nlohmann::ordered_json& parameters,
                                         engine::CloudBackendClient::Done done) {
  if (!instance || !instance->client_) {
    MainThread::Do([function, done = std::move(done)] {
      if (done) done({false, 0, "", "No backend client for " + function});
    });
    return;
  }
  ++instance->inFlight_;
  LocalParserInitialize* self = instance;
  self->client_->Call(function, parameters,
                      [self, function, done = std::move(done)](const engine::CloudCallResult& r) {
                        MainThread::Do([self, function, done, r] {
                          if (LocalParserInitialize::instance == self) {
                            --self->inFlight_;
                            CallNote note{function, r.status, std::nullopt};
                            const auto reply = nlohmann::json::parse(r.body, nullptr, false);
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

}  // namespace game
