#include "screens/leaderboard/AvatarBox.h"

#include <algorithm>

#include "content/loader/TextureStorageReactive.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "player/UserDataHelper.h"

namespace game {
namespace {

// The loads run on an object of their own that lives as long as the app: a load whose runner goes
// midway is stopped without its answer and leaves its state behind, and a box goes with its screen.
engine::Component& LoadRunner() {
  static engine::Ref<engine::Component> runner;
  if (!runner) {
    engine::GameObject* host = engine::GameObject::Create("AvatarLoads");
    engine::SceneManager::DontDestroyOnLoad(host);
    runner = host->AddComponent<engine::Component>();
  }
  return *runner;
}

}  // namespace

void AvatarBox::Awake() {
  avatar = GetComponent<engine::Image>();
  if (avatar) defaultTexture = avatar->sprite;
}

void AvatarBox::OnEnable() {
  if (!currentUrl.empty() && answeredUrl_ != currentUrl) StartLoad();
}

void AvatarBox::Start() {
  if (anchorRect2Parent) StartRoutine(FitToParent());
}

engine::Routine AvatarBox::FitToParent() {
  co_await engine::NextFrame();  // the parent has its size once the first frame is laid out
  auto* own = GetComponent<engine::RectTransform>();
  const engine::Transform* up = transform().parent();
  const auto* parent = up ? up->gameObject()->GetComponent<engine::RectTransform>() : nullptr;
  if (!own || !parent) co_return;
  const engine::Rect area = parent->rect();
  const float side = std::min(area.width, area.height);
  own->Place({0.5f, 0.5f}, {0.0f, 0.0f}, {side, side});
}

void AvatarBox::UpdateData(const std::string& url, const std::string& id) {
  if (url.empty() || url == currentUrl) return;
  if (avatar) avatar->sprite = defaultTexture;
  currentUrl = url;
  currentId_ = id;
  StartLoad();
}

void AvatarBox::StartLoad() {
  StopRoutine(load_);
  load_ = StartRoutine(LoadAfterDelay(currentUrl, currentId_));
}

engine::Routine AvatarBox::LoadAfterDelay(std::string url, std::string id) {
  co_await engine::Seconds(kLoadDelaySeconds);
  if (url != currentUrl || !gameObject()->activeInHierarchy()) co_return;
  const UserDataHelper* helper = UserDataHelper::instance;
  const bool own = helper && helper->user_data && !id.empty() && id == helper->user_data->profile.facebook_id;
  auto loader = std::make_shared<TextureStorageReactive>(kStoragePrefix);
  loader->SetFileName(id);
  loading_ = true;
  loader->AddCompletedListener([self = engine::Ref<AvatarBox>(this), url](StorageReactive& done) {
    AvatarBox* box = self.Get();
    if (box) box->Show(done, url);
  });
  loader->OnStartLoadData(LoadRunner(), url, kTimeoutSeconds,
                          own ? StorageOption::CloudPrioritized : StorageOption::Normal, true);
}

void AvatarBox::Show(StorageReactive& done, const std::string& url) {
  if (url != currentUrl) return;  // a newer address is on its way
  loading_ = false;
  answeredUrl_ = url;
  std::shared_ptr<engine::Texture> texture = static_cast<TextureStorageReactive&>(done).texture2D();
  if (!avatar) return;
  avatar->sprite = done.receiveData().loadType != LoadType::Error && texture
                       ? engine::Sprite::FromTexture(std::move(texture), {1.0f, 1.0f})
                       : defaultTexture;
}

}  // namespace game
