#pragma once
// A marquee for titles that may not fit: two or more copies of the text run left one after another
// (speed units per second, spacing between copies), so a long title scrolls seamlessly. A title that
// fits stays put at `padding` from the left, or centred with alignMidIfNotScroll. Setting the text
// measures it again one frame later, once the copies are laid out.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

namespace game {

class ScrollText : public engine::Component {
 public:
  std::vector<engine::Text*> listText;       // the copies (children of content)
  engine::RectTransform* content = nullptr;  // the visible area
  float spacing = 20.0f;
  float padding = 20.0f;
  float speed = 10.0f;
  bool alignMidIfNotScroll = false;

  bool shouldScroll = false;
  float sizeX = 0.0f;                     // the width of one copy
  std::vector<engine::Text*> activeText;  // the copies in scrolling order
  bool isDirty = false;
  bool isRefreshing = false;
  std::string currentText;

  const std::string& text() const { return currentText; }
  void SetText(const std::string& value);
  // Measures the copies and decides whether to scroll (a routine: waits one frame for the layout).
  engine::Routine Refresh();

  void Update() override;

 private:
  void Scroll();
  engine::RoutineHandle refresh_;
};

}  // namespace game
