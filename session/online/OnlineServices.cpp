/*
 * Creates the online services as lasting objects, counts and waits for their open requests, and
 * writes what they did into the run report. Build settles who answers the sign-in's questions: the
 * options when given, else a function set from outside. InFlight adds up the requests of both
 * clients, WaitForCalls steps the engine until that sum is zero, and WriteReport reads the same
 * two clients, taking a missing one as having made no calls.
 */
#include "session/online/OnlineServices.h"

#include <algorithm>
#include <chrono>
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/RunReport.h"
#include "platform/core/Scene.h"
#include "platform/services/AppleSignIn.h"
#include "platform/services/DevIdentitySignIn.h"
#include "platform/storage/AppInfo.h"
#include "platform/storage/BuildSettings.h"
#include "player/AppleLoginManager.h"
#include "player/FacebookManager.h"
#include "player/LocalParserInitialize.h"
#include "player/UserDataHelper.h"
#include "session/online/APIClient.h"
#include "session/services/GameServices.h"

namespace game {
namespace {

constexpr double kFrame = 1.0 / 60.0;

std::int64_t NowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// Gives each service an object of its own that stays when the scene changes; args go to T's
// constructor.
template <class T, class... Args>
T* AddService(const char* name, Args&&... args) {
  engine::GameObject* object = engine::GameObject::Create(name);
  engine::SceneManager::DontDestroyOnLoad(object);
  return object->AddComponent<T>(std::forward<Args>(args)...);
}

// Passes account changes on as the session's profile changes, for as long as the services live.
class AccountChangeRelay : public engine::Component {
 public:
  void Awake() override {
    relay_ =
        UserDataHelper::OnAccountChange.Subscribe(this, [] { GameServices::OnGameProfileChange.Invoke(); });
  }

 private:
  engine::Subscription relay_;
};

// "hiddenAccounts": account ids separated by commas.
std::vector<std::string> HiddenAccounts() {
  std::vector<std::string> ids;
  const std::string list =
      engine::BuildSettings::Has("hiddenAccounts") ? engine::BuildSettings::Get("hiddenAccounts") : "";
  // For "a,,b" the steps start at 0, 2 and 3: "a" is taken, the empty piece at 2 is skipped, and
  // "b" ends at the list's size because no comma follows. Spaces are kept as part of an id.
  for (std::size_t start = 0; start < list.size();) {
    const std::size_t comma = std::min(list.find(',', start), list.size());
    if (comma > start) ids.push_back(list.substr(start, comma - start));
    start = comma + 1;
  }
  return ids;
}

}  // namespace

std::function<void(std::function<void(std::optional<std::string>)>)> OnlineServices::askAccountName;

void OnlineServices::Build(const OnlineOptions& options) {
  AddService<LocalParserInitialize>("LocalParserInitialize");
  std::vector<std::string> hidden = HiddenAccounts();
  // The list is copied here and moved away afterwards, so this has to come first.
  if (GameServices::instance) GameServices::instance->ignoreUser = hidden;
  LocalParserInitialize::hiddenAccounts = std::move(hidden);
  engine::DevIdentitySignIn::AskAccountName ask;
  if (options.devAccount) {
    ask = [account = *options.devAccount](const std::function<void(std::optional<std::string>)>& answer) {
      answer(account);
    };
  } else {
    // askAccountName is looked up when the question comes, so it may be set after Build. With none
    // set the answer is nullopt, the same as a cancelled popup.
    ask = [](const std::function<void(std::optional<std::string>)>& answer) {
      if (askAccountName) return askAccountName(answer);
      engine::Log::Warning("No way to ask for an account name to sign in with");
      answer(std::nullopt);
    };
  }
  AddService<FacebookManager>("FacebookManager", std::make_unique<engine::DevIdentitySignIn>(
                                                     engine::BuildSettings::Get("identityServer"),
                                                     engine::AppInfo::DataFolder(), std::move(ask), NowMs));
  AddService<AppleLoginManager>("AppleLoginManager", std::make_unique<engine::UnsupportedAppleSignIn>());
  if (options.answerConfirm) {
    // Answers at once without a popup, and notes the question in the report so that a headless run
    // still shows it was asked.
    UserDataHelper::askConfirm = [yes = *options.answerConfirm](const std::string& title,
                                                                const std::string& message,
                                                                const std::function<void(bool)>& answer) {
      engine::RunReport::Append("popups", {{"name", "Confirm"}, {"title", title}, {"message", message}});
      answer(yes);
    };
  }
  AddService<AccountChangeRelay>("AccountChangeRelay");
  AddService<APIClient>("APIClient");
}

// A service that does not exist counts as 0, so this may be called before Build.
int OnlineServices::InFlight() {
  const LocalParserInitialize* backend = LocalParserInitialize::instance;
  const APIClient* scores = APIClient::Instance();
  return (backend ? backend->InFlight() : 0) + (scores ? scores->InFlight() : 0);
}

bool OnlineServices::WaitForCalls(double seconds) {
  // waited adds up frame time, not clock time: 10 seconds allow about 600 steps. With seconds at 0
  // nothing is stepped and the result tells whether calls are open now.
  for (double waited = 0.0; waited < seconds && InFlight() > 0; waited += kFrame)
    engine::Engine::Step(kFrame);
  return InFlight() == 0;
}

void OnlineServices::WriteReport() {
  auto& report = engine::RunReport::Root();
  // Without a helper or a loaded record the "account" key is left out, while the two call lists
  // are written regardless.
  if (const UserDataHelper* helper = UserDataHelper::instance; helper && helper->user_data)
    report["account"] = {{"IsLogin", helper->IsLogin()},
                         {"facebook_id", helper->user_data->facebook_id},
                         {"index_update", helper->user_data->index_update},
                         {"diamond", helper->user_data->diamond}};
  // Made as an array so that a run without calls writes [] and not null.
  nlohmann::ordered_json calls = nlohmann::ordered_json::array();
  if (const LocalParserInitialize* backend = LocalParserInitialize::instance)
    for (const auto& call : backend->Calls())
      calls.push_back(
          {{"function", call.function},
           {"status", call.status},
           {"result_code", call.result_code ? nlohmann::ordered_json(*call.result_code) : nullptr}});
  report["backendCalls"] = calls;
  nlohmann::ordered_json requests = nlohmann::ordered_json::array();
  if (const APIClient* scores = APIClient::Instance())
    for (const auto& request : scores->Requests())
      requests.push_back({{"path", request.path}, {"status", request.status}});
  report["scoreServerCalls"] = requests;
}

}  // namespace game
