#pragma once
// One line of the log viewer, in its level's colour.
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/ui/RecyclingListView.h"

namespace engine {
class Text;
}  // namespace engine

namespace game {

class LogRow : public engine::RecyclingListCell {
 public:
  static constexpr const char* kReuseIdentifier = "LogRow";
  static constexpr float kHeight = 44.0f;

  engine::Text* text = nullptr;

  static engine::Color ColorOf(engine::LogLevel level);
  // Builds a row under `parent` (the list's content).
  static LogRow* Build(engine::Transform* parent);
  void Show(const engine::LogLine& line);
};

}  // namespace game
