#include "gameplay/KeyboardLanes.h"

#include <algorithm>
#include <utility>

#include "gameplay/AlignCamera.h"
#include "gameplay/GamePlayConfig.h"
#include "gameplay/GamePlayCtrl.h"
#include "gameplay/tiles/TileData.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Camera.h"
#include "platform/storage/Settings.h"

namespace game {
namespace {
// World units kept between a key's touch and the tile's on-screen edges, so rounding to pixels
// never lands it just outside.
constexpr float kEdgeInset = 0.05f;
}  // namespace

void KeyboardLanes::OnEnable() {
  std::string keys = engine::Settings::GetString(KEYBOARD_LANES, kDefaultKeys);
  if (keys.size() != GamePlayConfig::kLaneCount) {
    engine::Log::Warning("KeyboardLanes: \"" + keys + "\" does not name one key per lane; playing with " +
                         kDefaultKeys);
    keys = kDefaultKeys;
  }
  engine::InputSystem::LaneKeys laneKeys;
  for (char key : keys) laneKeys.emplace_back(1, key);
  engine::InputSystem::SetLaneKeys(std::move(laneKeys));
  engine::InputSystem::SetLaneTouchPoint([this](int lane) { return TouchPoint(lane); });
}

void KeyboardLanes::OnDisable() {
  engine::InputSystem::SetLaneTouchPoint(nullptr);
}

std::optional<engine::Vector2> KeyboardLanes::TouchPoint(int lane) const {
  if (!gamePlayCtrl || !gamePlayCtrl->alignCamera || !gamePlayCtrl->gameCamera) return std::nullopt;
  // A stopped run (paused, or a miss's continue screen) takes no lane: a key would press whatever
  // button of the card lies at that point, and buy a continue or resume unasked.
  if (gamePlayCtrl->gameState == GameState::Pause) return std::nullopt;
  const AlignCamera& align = *gamePlayCtrl->alignCamera;
  if (lane < 0 || lane >= static_cast<int>(align.lanes.size())) return std::nullopt;
  const engine::Camera& camera = *gamePlayCtrl->gameCamera;
  const engine::Rect view = camera.ViewRect();
  const float lineY = align.musicLine->position().y;
  float y = lineY;
  if (const TileData* current = gamePlayCtrl->GetTileCurrentHit()) {
    const float low = std::max(current->transform().position().y, view.y) + kEdgeInset;
    const float high = std::min(current->GetTopTile(), view.y + view.height) - kEdgeInset;
    // Off screen (still above it), the nearest screen edge: the touch then hits what a finger there would.
    y = low <= high ? std::clamp(lineY, low, high)
                    : std::clamp(current->transform().position().y, view.y, view.y + view.height);
  }
  return camera.WorldToScreenPoint({align.lanes[lane], y, 0.0f}).xy();
}

}  // namespace game
