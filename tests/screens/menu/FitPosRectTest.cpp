/*
 * Drives tab changes through the static TabController::OnChangeElement event and checks where
 * FitPosRect leaves the content of the list switched to. The lists share one canvas, and the
 * offset reached in one is expected in the next unless that list is too short.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UIFactory.h"
#include "screens/menu/FitPosRect.h"
#include "screens/menu/TabController.h"
#include "screens/songlist/SonglistScrollView.h"

namespace game {
namespace {

// A list whose viewport is 1000 tall and whose content is `height` tall, scrolled `offset` down.
SonglistScrollView* List(engine::Transform* canvas, float height, float offset) {
  engine::RectTransform* view = engine::UIFactory::CreateRect("List", canvas);
  view->Place({0.5f, 0.5f}, {0.0f, 0.0f}, {1080.0f, 1000.0f});
  engine::RectTransform* content = engine::UIFactory::CreateRect("Content", view->gameObject());
  // The content hangs from the top centre, so a y of 0 shows its top and a larger y is the
  // distance scrolled down.
  content->Place({0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, offset}, {1080.0f, height});
  auto* list = view->gameObject()->AddComponent<SonglistScrollView>();
  list->scrollRect = view->gameObject()->AddComponent<engine::ScrollRect>();
  list->scrollRect->content = content;
  list->rectTransform = view;
  return list;
}

TEST(FitPosRectTest, ATabChangeCarriesTheScrollOffsetOrEndsAShortList) {
  engine::Engine::Reset();
  engine::GameObject* canvas = engine::UIFactory::CreateCanvas("Songlist");
  canvas->AddComponent<FitPosRect>();
  SonglistScrollView* longList = List(&canvas->transform(), 5000.0f, 1500.0f);
  SonglistScrollView* other = List(&canvas->transform(), 4000.0f, 0.0f);
  SonglistScrollView* shortList = List(&canvas->transform(), 1200.0f, 0.0f);
  const auto offset = [](SonglistScrollView* list) {
    return list->scrollRect->content->anchoredPosition().y;
  };

  // This change gives FitPosRect the list whose offset is carried to the next one.
  TabController::OnChangeElement.Invoke("", longList);
  EXPECT_EQ(offset(longList), 1500.0f);  // the first list is left where it is
  // 4000 of content in a 1000 viewport can scroll 3000, so 1500 fits and arrives unchanged.
  TabController::OnChangeElement.Invoke("hot", other);
  EXPECT_EQ(offset(other), 1500.0f);
  TabController::OnChangeElement.Invoke("piano", shortList);
  EXPECT_EQ(offset(shortList), 200.0f);  // its end: 1200 tall in a 1000 viewport
  engine::Engine::Reset();
}

}  // namespace
}  // namespace game
