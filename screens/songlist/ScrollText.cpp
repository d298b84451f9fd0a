/*
 * Measures a title and, if it is too wide for its area, moves its copies left in an endless loop.
 * SetText only marks the text dirty; Update starts the Refresh routine, and scrolling waits until
 * Refresh has cleared the flag and chosen between resting and moving.
 */
#include "screens/songlist/ScrollText.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace game {
namespace {

engine::RectTransform* RectOf(engine::Text* text) {
  return text->gameObject()->GetComponent<engine::RectTransform>();
}

void SetX(engine::Text* text, float x) {
  engine::RectTransform* rect = RectOf(text);
  rect->SetAnchoredPosition({x, rect->anchoredPosition().y});
}

}  // namespace

void ScrollText::SetText(const std::string& value) {
  // Setting the same text again keeps the running marquee where it is.
  if (value == currentText) return;
  currentText = value;
  isDirty = true;
  // A routine still waiting on the old text would otherwise finish and clear isDirty for the new
  // one. Once stopped it can't reset isRefreshing itself, so that is done here.
  StopRoutine(refresh_);
  isRefreshing = false;
}

void ScrollText::Update() {
  if (isDirty) {
    // On an inactive object the text stays dirty, and the measuring starts when Update next finds
    // it active.
    if (!isRefreshing && gameObject()->activeInHierarchy()) refresh_ = StartRoutine(Refresh());
    return;
  }
  if (shouldScroll) Scroll();
}

engine::Routine ScrollText::Refresh() {
  isRefreshing = true;
  activeText.clear();
  if (listText.empty()) {
    isDirty = isRefreshing = false;
    co_return;
  }
  for (engine::Text* copy : listText) {
    copy->SetText(currentText);
    copy->gameObject()->SetActive(true);
  }
  co_await engine::NextFrame();
  engine::Text* first = listText.front();
  auto* fitter = first->GetComponent<engine::ContentSizeFitter>();
  if (fitter) {
    fitter->SetEnabled(true);
    fitter->Fit();
  }
  activeText.push_back(first);
  engine::RectTransform* firstRect = RectOf(first);
  firstRect->SetAnchoredPosition({padding, 0.0f});
  sizeX = firstRect->size().x;
  const float areaWidth = content ? content->size().x : 0.0f;
  // With an area of 400 and padding of 20, a text 300 wide rests (400 > 320), while one 390 wide
  // scrolls (400 is not above 410).
  if (areaWidth > sizeX + padding) {
    for (std::size_t i = 1; i < listText.size(); ++i) listText[i]->gameObject()->SetActive(false);
    if (alignMidIfNotScroll) {
      // The fitter would shrink the rect back to the text's width, so it goes off before the rect
      // is widened to the area. The next Refresh enables it again to measure.
      if (fitter) fitter->SetEnabled(false);
      firstRect->SetAnchoredPosition({0.0f, 0.0f});
      firstRect->sizeDelta.x = areaWidth;
    }
    shouldScroll = false;
  } else {
    for (std::size_t i = 1; i < listText.size(); ++i) {
      // For a width of 390, padding 20 and spacing 20, the copies start at 20, 430, 840 and so on.
      SetX(listText[i], padding + (sizeX + spacing) * static_cast<float>(i));
      activeText.push_back(listText[i]);
    }
    shouldScroll = true;
  }
  isDirty = isRefreshing = false;
}

void ScrollText::Scroll() {
  if (activeText.empty()) return;
  // Only the front copy's position is advanced; the others are placed from it, so the gaps can't
  // drift. A copy moved to the back takes its new place on the next call.
  const float x = RectOf(activeText.front())->anchoredPosition().x - speed * engine::Time::deltaTime;
  for (std::size_t i = 0; i < activeText.size(); ++i)
    SetX(activeText[i], x + (sizeX + spacing) * static_cast<float>(i));
  // Copies fully out on the left go to the back, in order, to follow the others.
  while (activeText.size() > 1 && RectOf(activeText.front())->anchoredPosition().x < -sizeX) {
    engine::Text* out = activeText.front();
    activeText.erase(activeText.begin());
    activeText.push_back(out);
  }
}

}  // namespace game
